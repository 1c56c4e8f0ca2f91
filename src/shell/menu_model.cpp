/*
 * Builds the menu bar as plain data. menuBarModel picks the pads for a context, and the pad
 * builders fill them through small helpers that each produce one MenuEntry. Session rights are
 * read while building, so a bar that may not be used is left out of the model rather than
 * disabled, and a changed login shows only in a model built afterwards. No state is kept between
 * calls. markedCaption is applied separately, because the captions stored here carry no access-key
 * marker.
 */
#include "shell/menu_model.h"
#include "access/rights.h"

#include "utilities/texts.h"

namespace zev {

namespace {

MenuEntry separator() {
    MenuEntry entry;
    entry.kind = MenuEntry::Kind::Separator;
    return entry;
}

// The base of the other command helpers. The entry's own kind is not set because MenuEntry already
// defaults to Command; `kind` here says how the command is carried out.
MenuEntry bar(const QString& caption, const QString& id, CommandKind kind = CommandKind::Open, bool hiding = false) {
    MenuEntry entry;
    entry.caption = caption;
    entry.command.id = id;
    entry.command.kind = kind;
    entry.command.hidesOtherWindows = hiding;
    return entry;
}

// Always passes true for `hiding`, so every other window is hidden while the dialog is open. An
// empty `picture` means the bar has none, as the import, duplicates and door bars use it.
MenuEntry hidingBar(const QString& caption, const QString& id, const QString& picture,
                    CommandKind kind = CommandKind::Open) {
    MenuEntry entry = bar(caption, id, kind, true);
    entry.picture = picture;
    return entry;
}

// StandardEdit does not say which of the three actions is meant, and `edit` defaults to None, so
// it has to be set here for the bar to have an action.
MenuEntry editBar(const QString& caption, const QString& id, const QString& keyLabel, EditAction edit) {
    MenuEntry entry = bar(caption, id, CommandKind::StandardEdit);
    entry.keyLabel = keyLabel;
    entry.command.edit = edit;
    return entry;
}

// The context travels in the command itself, since nothing is registered under the id of a
// SwitchContext bar. The text must be one that managerContextFor accepts, or the loop falls back
// to the card file.
MenuEntry switchBar(const QString& caption, QChar accessKey, const QString& id, const QString& context) {
    MenuEntry entry = bar(caption, id, CommandKind::SwitchContext);
    entry.accessKey = accessKey;
    entry.command.context = context;
    return entry;
}

// Which form the first pad takes. The two administrator forms differ in captions only and lead to
// the same command ids; menuBarModel uses the full one for BASE_CONTEXT and the editing one for
// BASE_BASE, and OtherRoles for either.
enum class FirstPad { AdministratorFull, AdministratorEditing, OtherRoles };

MenuPad talvoPad(FirstPad variant) {
    // The key P does not occur in "Talvo", so markedCaption returns this caption without a marker;
    // the key has to be taken from `accessKey`, not from the caption.
    MenuPad pad{QStringLiteral("talvo"), QStringLiteral("Talvo"), QLatin1Char('P'), {}};
    auto& e = pad.entries;
    e.push_back(bar(QStringLiteral("Sigillum ..."), command_id::sigillum));
    e.push_back(separator());
    switch (variant) {
    case FirstPad::AdministratorFull:
        e.push_back(bar(QStringLiteral("Sicurezza e Privatezza ..."), command_id::users, CommandKind::Open, true));
        e.push_back(separator());
        break;
    case FirstPad::AdministratorEditing:
        e.push_back(bar(QStringLiteral("Sicurezza/Privatezza ..."), command_id::users, CommandKind::Open, true));
        e.push_back(separator());
        break;
    case FirstPad::OtherRoles:
        // Where the administrator finds the user administration, the other roles find a separator.
        e.push_back(separator());
        break;
    }
    e.push_back(bar(QStringLiteral("Stazione di Lavoro ..."), command_id::sets));
    e.push_back(bar(variant == FirstPad::AdministratorEditing ? QStringLiteral("Configurazione ed Opzioni Globali ...")
                                                              : QStringLiteral("Configurazione ed Opzioni ..."),
                    command_id::gsets));
    e.push_back(separator());
    e.push_back(bar(QStringLiteral("Fine Attivita' ..."), command_id::endwork));
    return pad;
}

MenuPad modificaPad() {
    MenuPad pad{QStringLiteral("modifica"), QStringLiteral("Modifica"), QLatin1Char('M'), {}};
    pad.entries.push_back(separator());
    pad.entries.push_back(
        editBar(QStringLiteral("Taglia"), command_id::cut, QStringLiteral("CTRL+X"), EditAction::Cut));
    pad.entries.push_back(
        editBar(QStringLiteral("Copia"), command_id::copy, QStringLiteral("CTRL+C"), EditAction::Copy));
    pad.entries.push_back(
        editBar(QStringLiteral("Incolla"), command_id::paste, QStringLiteral("CTRL+V"), EditAction::Paste));
    return pad;
}

// The entry count follows the session: three without the rights to add and change, five with them
// (a separator and the import), six when gs_kill is set too. The bars close the manager form
// before their dialog opens.
MenuPad archiviPad(const Session& session) {
    MenuPad pad{QStringLiteral("archivi"), QStringLiteral("Archivi di Base"), QLatin1Char('A'), {}};
    pad.entries.push_back(hidingBar(QStringLiteral("Categoria Contatto ..."), command_id::usm_category,
                                    QStringLiteral("x8.gif"), CommandKind::CloseThenOpen));
    pad.entries.push_back(separator());
    pad.entries.push_back(hidingBar(QStringLiteral("Classe Contatto ..."), command_id::usm_classify,
                                    QStringLiteral("leaf.bmp"), CommandKind::CloseThenOpen));
    // Cards from a file: offered to a logged-in user who may add and change cards.
    if (!session.gs_viewonly && !session.gs_username.isEmpty() && session.gs_new && session.gs_modify) {
        pad.entries.push_back(separator());
        pad.entries.push_back(hidingBar(QStringLiteral("Importazione Schede ..."), command_id::usm_import, QString(),
                                        CommandKind::CloseThenOpen));
        // Merging marks a card deleted: the deletion right too.
        if (session.gs_kill)
            pad.entries.push_back(hidingBar(QStringLiteral("Schede Doppie ..."), command_id::usm_duplicates, QString(),
                                            CommandKind::CloseThenOpen));
    }
    return pad;
}

MenuPad stampaPad() {
    MenuPad pad{QStringLiteral("stampa"), QStringLiteral("Stampa"), QLatin1Char('S'), {}};
    auto& e = pad.entries;
    e.push_back(
        hidingBar(QStringLiteral("Etichette ..."), command_id::print03_lista_etichette, QStringLiteral("email.bmp")));
    e.push_back(separator());

    // A sub-menu entry carries no command of its own; what it runs lies in its nested entries.
    MenuEntry events;
    events.kind = MenuEntry::Kind::SubMenu;
    events.caption = QStringLiteral("Lista Partecipanti Evento");
    events.picture = QStringLiteral("pagina.bmp");
    events.entries.push_back(
        bar(QStringLiteral("Semplice ..."), command_id::print02_lista_evento_semplice, CommandKind::Open, true));
    events.entries.push_back(
        bar(QStringLiteral("Dettagliata ..."), command_id::print02_lista_evento, CommandKind::Open, true));
    // push_back copies the entry, so the sub-menu must be complete by now: a bar added to `events`
    // after this line would not reach the pad.
    e.push_back(events);
    e.push_back(separator());

    e.push_back(hidingBar(QStringLiteral("Lista Contratti  ..."), command_id::print04_lista_contatti,
                          QStringLiteral("form.bmp")));
    e.push_back(separator());
    // The one print bar that closes the manager form first; the labels and the participant and
    // contract lists open with the form still in place.
    e.push_back(hidingBar(QStringLiteral("Elenco Telefonate ..."), command_id::print05_lista_telefonate,
                          QStringLiteral("timer.bmp"), CommandKind::CloseThenOpen));
    return pad;
}

MenuPad managerPad(const Session& session) {
    // The two switch bars are there for every session, consult-only ones included; only the door
    // depends on rights. The digits lead the captions, so key 1 gives "&1  >> Schedario ..." in
    // markedCaption.
    MenuPad pad{QStringLiteral("manager"), QStringLiteral("MANAGER >>"), QLatin1Char('G'), {}};
    pad.entries.push_back(switchBar(QStringLiteral("1  >> Schedario ..."), QLatin1Char('1'),
                                    command_id::manager_ucm_zev, QStringLiteral("UCM_ZEV")));
    pad.entries.push_back(separator());
    pad.entries.push_back(switchBar(QStringLiteral("2  >> Telefonate ..."), QLatin1Char('2'),
                                    command_id::manager_ucm_agenda, QStringLiteral("UCM_AGENDA")));
    // The door of an event: offered to a logged-in user who may change cards (an entry marks the card present).
    if (!session.gs_viewonly && !session.gs_username.isEmpty() && session.gs_modify) {
        pad.entries.push_back(separator());
        pad.entries.push_back(hidingBar(QStringLiteral("Ingressi all'Evento ..."), command_id::usm_door, QString(),
                                        CommandKind::CloseThenOpen));
    }
    return pad;
}

} // namespace

// BASE_CONTEXT gives five pads, BASE_BASE the first two alone, NULL_CONTEXT a single pad. Role and
// gs_viewonly decide the first pad, while the archive and manager pads test the session
// themselves.
std::optional<MenuBarModel> menuBarModel(const QString& context, const Session& session) {
    // A consult-only session must not reach the user administration even if its role was left as the
    // administrator's.
    const bool administrator = isAdministratorRole(session.gs_ruolo) && !session.gs_viewonly;
    MenuBarModel model;
    if (sameText(context, QLatin1String(menu_context::BASE_CONTEXT))) {
        model.pads.push_back(talvoPad(administrator ? FirstPad::AdministratorFull : FirstPad::OtherRoles));
        model.pads.push_back(modificaPad());
        model.pads.push_back(archiviPad(session));
        model.pads.push_back(stampaPad());
        model.pads.push_back(managerPad(session));
    } else if (sameText(context, QLatin1String(menu_context::BASE_BASE))) {
        model.pads.push_back(talvoPad(administrator ? FirstPad::AdministratorEditing : FirstPad::OtherRoles));
        model.pads.push_back(modificaPad());
    } else if (sameText(context, QLatin1String(menu_context::NULL_CONTEXT))) {
        // This pad has a caption and key but no entries, so code that walks the model must accept
        // an empty pad.
        model.pads.push_back(
            MenuPad{QStringLiteral("pratica"), QStringLiteral("Caricamento/Editing Pratica"), QLatin1Char('C'), {}});
    } else {
        // No value, rather than a model without pads, lets the caller tell an unknown context from
        // a known one.
        return std::nullopt;
    }
    return model;
}

QString markedCaption(const QString& caption, QChar accessKey) {
    QString marked = caption;
    // Doubling comes before the marker is inserted; the other way round the marker would be
    // doubled as well and show as a plain ampersand.
    marked.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (accessKey.isNull()) return marked;
    // Searched in the doubled text so that the position fits the insertion. "MANAGER >>" with G
    // finds position 4 and becomes "MANA&GER >>"; a key that is not found gives -1 and leaves the
    // text unmarked.
    const qsizetype at = marked.indexOf(accessKey, 0, Qt::CaseInsensitive);
    if (at >= 0) marked.insert(at, QLatin1Char('&'));
    return marked;
}

} // namespace zev
