#pragma once
// The card form `ucm_zev`: the manager form of the card file. It shows the session's current card (the current
// row of contatto) and is the place from which cards are browsed, filtered, added, modified, duplicated, deleted,
// printed and mailed. It lives inside the main window; its destruction ends the session driver's wait.
#include "cards/card_form_hooks.h"
#include "cards/card_form_state.h"
#include "core/form_context.h"

#include <QWidget>
#include <memory>

class QLabel;

namespace zev {

class CardEditing;
class CardFields;
class CardFormButtons;
class CardFormTools;
class Clock;
class DataSession;
class InfoBase;
class Prompter;
class SlotGrid;
class Table;
struct Session;

class CardForm : public QWidget {
    Q_OBJECT
public:
    CardForm(QWidget* parent, FormContext context, DataSession& dataSession, const Clock& clock, CardFormHooks hooks);
    ~CardForm() override;

    CardFormState state() const;
    // Shows the current row of contatto again, for example after a window that moved it.
    void refreshCard();
    // Hands the screen back to the session driver: the manager context in gs_manager decides what opens next.
    void release();

signals:
    // The buttons on the form changed (another state): their access keys are not the same any more.
    void commandsChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    void connectControls();
    void loadChoices();
    void display();
    void applyControls();
    void notAvailable();
    void recount();
    void runHook(const std::function<void()>& hook);
    int decide(const QString& question);

    void selectCard();
    void advancedSearch();
    void previousOrConfirm();
    void nextOrCancel();
    void fieldEdited(const QString& field, const QVariant& value);
    void pickDate(int event);
    void showEventStatus(int event);
    void makeMailList(int event);
    void filterSwitched(bool on);
    void applyFilterFromList();

    Session& m_session;
    InfoBase& m_infoBase;
    DataSession& m_data;
    Prompter& m_prompter;
    const Clock& m_clock;
    CardFormHooks m_hooks;
    Table* m_cards = nullptr;
    std::unique_ptr<CardEditing> m_editing;
    bool m_closing = false;
    bool m_controlsApplied = false;
    CardFormState m_appliedState = CardFormState::Looking;

    QLabel* m_infoBaseLine = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_cardCode = nullptr;
    QLabel* m_creation = nullptr;
    QLabel* m_modification = nullptr;
    QLabel* m_count = nullptr;
    CardFields* m_fields = nullptr;
    SlotGrid* m_slots = nullptr;
    CardFormTools* m_tools = nullptr;
    CardFormButtons* m_buttons = nullptr;
    // The descriptions the drop-down lists offer now.
    QStringList m_categories;
    QStringList m_classes;
    bool m_choicesLoaded = false;
};

} // namespace zev
