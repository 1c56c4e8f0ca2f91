#pragma once
// The states of the card form and what each of them shows: which controls stand on the form, which fields can be
// changed, and the captions, tooltips and pictures of the two buttons that browse or confirm and cancel.
#include <QChar>
#include <QString>

namespace zev {

struct Session;

enum class CardFormState {
    Looking, // browsing; the card is read-only
    Editing, // the card shown is being modified
    Adding,  // a new card is being entered
};

struct CaptionedButton {
    QString caption;
    QChar accessKey;
    QString toolTip;
    QString picture; // file name in the pictures folder
};

struct CardControls {
    QString statusLabel;      // LabelStatus
    bool searchButtons;       // SelectEntity, Seeker
    bool newButtons;          // NewEntity, CloneEntity
    bool modifyButton;        // ModifyEntity
    bool killButton;          // KillEntity
    bool printButton;         // PrintEntity
    bool statusButtons;       // es01 .. es10
    bool dateButtons;         // Sel_de01 .. Sel_de10
    bool fieldsEditable;      // every card field and slot field
    bool viewFilter;          // VFilter: barred while a card is added or modified, so that Confirm and Cancel keep
                              // acting on the card shown
    CaptionedButton previous; // PreviousEntity: "Precedente" or "Conferma"
    CaptionedButton next;     // NextEntity: "Successiva" or "Annulla"
};

// The controls of the form in `state` for this session: the editing buttons follow the user's rights and are
// absent in a consult-only session, which never leaves Looking.
CardControls cardControls(CardFormState state, const Session& session);

// Whether the session may start this operation at all (the buttons are hidden otherwise; this is the guard).
bool mayAdd(const Session& session);
bool mayModify(const Session& session);
bool mayDelete(const Session& session);

} // namespace zev
