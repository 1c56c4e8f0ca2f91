/*
 * Checks the menu bar as plain data, without widgets: which pads and entries a context and a
 * session yield, and what command lies behind an entry. Most tests call menuBarModel() with a
 * small session and flatten the result into string lists, so that one comparison covers captions,
 * order, separators and nesting. An unknown context yields no model, which is a different result
 * from the NULL context's single empty pad. The last test covers markedCaption(), which turns a
 * caption and an access key into text with an ampersand mark.
 */
#include "shell/menu_model.h"

#include <QTest>

using namespace zev;

namespace {

// Role and consult-only flag are the session fields these tests vary; the others keep their
// defaults.
Session sessionWithRole(const QString& role, bool viewOnly = false) {
    Session session;
    session.gs_ruolo = role;
    session.gs_viewonly = viewOnly;
    return session;
}

// Model captions are plain text without ampersands; the access key is a field of its own.
QStringList padCaptions(const MenuBarModel& model) {
    QStringList captions;
    for (const MenuPad& pad : model.pads)
        captions << pad.caption;
    return captions;
}

// One line per entry: "-" for a separator, the caption otherwise, a sub-menu's entries after "/".
QStringList entryLines(const std::vector<MenuEntry>& entries) {
    QStringList lines;
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::Separator) {
            lines << QStringLiteral("-");
        } else if (entry.kind == MenuEntry::Kind::SubMenu) {
            // Recursion puts a whole sub-menu on one line, for example "Lista Partecipanti
            // Evento/Semplice ...|Dettagliata ...". Its entries can thus not be mistaken for
            // entries of the pad itself.
            lines << entry.caption + QLatin1Char('/') + entryLines(entry.entries).join(QLatin1Char('|'));
        } else {
            lines << entry.caption;
        }
    }
    return lines;
}

// Searches depth first: an entry's own sub-entries are looked through before its next sibling. The
// pointer leads into the given vector, so it is valid only as long as the model lives and stays
// unchanged.
const MenuEntry* findEntry(const std::vector<MenuEntry>& entries, const QString& caption) {
    for (const MenuEntry& entry : entries) {
        if (entry.caption == caption) return &entry;
        if (const MenuEntry* inner = findEntry(entry.entries, caption)) return inner;
    }
    return nullptr;
}

// Takes the pads in bar order, so the first match wins if a caption occurs twice.
const MenuEntry* findEntry(const MenuBarModel& model, const QString& caption) {
    for (const MenuPad& pad : model.pads)
        if (const MenuEntry* found = findEntry(pad.entries, caption)) return found;
    return nullptr;
}

// This list and the editing one differ in two captions, "Sicurezza e Privatezza ..." against
// "Sicurezza/Privatezza ..." and "Opzioni ..." against "Opzioni Globali ...".
const QStringList administratorFull = {"Sigillum ...",
                                       "-",
                                       "Sicurezza e Privatezza ...",
                                       "-",
                                       "Stazione di Lavoro ...",
                                       "Configurazione ed Opzioni ...",
                                       "-",
                                       "Fine Attivita' ..."};
const QStringList administratorEditing = {"Sigillum ...",
                                          "-",
                                          "Sicurezza/Privatezza ...",
                                          "-",
                                          "Stazione di Lavoro ...",
                                          "Configurazione ed Opzioni Globali ...",
                                          "-",
                                          "Fine Attivita' ..."};
// Without the user administration its two separators stay and stand next to each other. Both
// contexts share this list, so the "Globali" caption of the editing bar belongs to the
// administrator alone.
const QStringList otherRoles = {
    "Sigillum ...", "-", "-", "Stazione di Lavoro ...", "Configurazione ed Opzioni ...", "-", "Fine Attivita' ..."};
const QStringList fullPads = {"Talvo", "Modifica", "Archivi di Base", "Stampa", "MANAGER >>"};
const QStringList editingPads = {"Talvo", "Modifica"};

} // namespace

class TestMenuModel : public QObject {
    Q_OBJECT
private slots:
    void barForContextAndRole_data();
    void barForContextAndRole();
    void nullContext();
    void unknownContextLeavesTheBar_data();
    void unknownContextLeavesTheBar();
    void padAccessKeys();
    void fixedPads();
    void commands_data();
    void commands();
    void markedCaption_data();
    void markedCaption();
};

void TestMenuModel::barForContextAndRole_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("viewOnly");
    QTest::addColumn<QStringList>("pads");
    QTest::addColumn<QStringList>("firstPad");

    QTest::newRow("administrator, full") << "BASE_CONTEXT"
                                         << "AMMINISTRATORE" << false << fullPads << administratorFull;
    QTest::newRow("administrator, editing") << "BASE_BASE"
                                            << "AMMINISTRATORE" << false << editingPads << administratorEditing;
    // The role is compared without regard to outer blanks and case; the next row expects the same
    // of the context.
    QTest::newRow("role padded and in lower case") << "BASE_CONTEXT"
                                                   << "  amministratore   " << false << fullPads << administratorFull;
    QTest::newRow("context with blanks and lower case")
        << " base_base "
        << "AMMINISTRATORE" << false << editingPads << administratorEditing;
    // The empty string covers a session without a role, which gets the same entries as the
    // ordinary roles.
    for (const char* role : {"UTENTE OPERATIVO", "CONSULTAZIONE", "SUPER UTENTE", ""}) {
        // addRow() formats its name, so every role gets a distinct row, "SUPER UTENTE, full" for
        // instance.
        QTest::addRow("%s, full", role) << "BASE_CONTEXT" << role << false << fullPads << otherRoles;
        QTest::addRow("%s, editing", role) << "BASE_BASE" << role << false << editingPads << otherRoles;
    }
    // The whole role has to match: a test for the prefix alone would hand this one the user
    // administration.
    QTest::newRow("role that only begins like the administrator's")
        << "BASE_CONTEXT"
        << "AMMINISTRATORE AGGIUNTO" << false << fullPads << otherRoles;
    // Consult-only sessions never get the user administration, even with the administrator's role left over.
    QTest::newRow("consult-only, full") << "BASE_CONTEXT"
                                        << "AMMINISTRATORE" << true << fullPads << otherRoles;
    QTest::newRow("consult-only, editing") << "BASE_BASE"
                                           << "AMMINISTRATORE" << true << editingPads << otherRoles;
}

void TestMenuModel::barForContextAndRole() {
    QFETCH(QString, context);
    QFETCH(QString, role);
    QFETCH(bool, viewOnly);
    QFETCH(QStringList, pads);
    QFETCH(QStringList, firstPad);
    const auto model = menuBarModel(context, sessionWithRole(role, viewOnly));
    // A missing model ends the test here, before it is dereferenced below.
    QVERIFY(model);
    QCOMPARE(padCaptions(*model), pads);
    QCOMPARE(entryLines(model->pads.front().entries), firstPad);

    // Looks for the command id as well, since captions alone would not reveal an entry that opens
    // the user administration under another name.
    bool opensUsers = false;
    for (const MenuEntry& e : model->pads.front().entries)
        opensUsers = opensUsers || e.command.id == QLatin1String(command_id::users);
    // Both administrator lists contain the entry and otherRoles does not, so the expected list
    // itself tells which answer is right.
    QCOMPARE(opensUsers, firstPad != otherRoles);
}

void TestMenuModel::nullContext() {
    // Two roles with different bars elsewhere get the same single pad here.
    for (const QString& role : {QStringLiteral("AMMINISTRATORE"), QStringLiteral("UTENTE OPERATIVO")}) {
        const auto model = menuBarModel(QStringLiteral("NULL"), sessionWithRole(role));
        QVERIFY(model);
        QCOMPARE(model->pads.size(), size_t(1));
        QCOMPARE(model->pads.front().caption, QStringLiteral("Caricamento/Editing Pratica"));
        QCOMPARE(model->pads.front().accessKey, QLatin1Char('C'));
        // The pad has a caption and an access key but nothing to open.
        QVERIFY(model->pads.front().entries.empty());
    }
}

void TestMenuModel::unknownContextLeavesTheBar_data() {
    QTest::addColumn<QString>("context");
    QTest::newRow("empty") << "";
    QTest::newRow("other") << "UCM_ZEV";
    // Contexts match as a whole: "BASE" begins both BASE_CONTEXT and BASE_BASE and still selects
    // neither.
    QTest::newRow("prefix of a context") << "BASE";
}

void TestMenuModel::unknownContextLeavesTheBar() {
    QFETCH(QString, context);
    // Even the administrator's role yields no model, so the caller can tell "leave the bar as it
    // is" from "show this bar".
    QVERIFY(!menuBarModel(context, sessionWithRole(QStringLiteral("AMMINISTRATORE"))));
}

void TestMenuModel::padAccessKeys() {
    const auto model = menuBarModel(QStringLiteral("BASE_CONTEXT"), sessionWithRole(QString()));
    QString keys;
    for (const MenuPad& pad : model->pads)
        keys += pad.accessKey;
    // One letter per pad in bar order: P for Talvo, M for Modifica, A for Archivi di Base, S for
    // Stampa and G for MANAGER. P is not a letter of its caption, so the key cannot be derived
    // from the text.
    QCOMPARE(keys, QStringLiteral("PMASG"));
}

void TestMenuModel::fixedPads() {
    const auto model = menuBarModel(QStringLiteral("BASE_CONTEXT"), sessionWithRole(QString()));
    // The indexes follow fullPads: 1 is Modifica, 2 Archivi di Base, 3 Stampa and 4 MANAGER. Index
    // 0 depends on the role and is checked in barForContextAndRole().
    QCOMPARE(entryLines(model->pads[1].entries), (QStringList{"-", "Taglia", "Copia", "Incolla"}));
    QCOMPARE(entryLines(model->pads[2].entries), (QStringList{"Categoria Contatto ...", "-", "Classe Contatto ..."}));
    QCOMPARE(entryLines(model->pads[3].entries),
             (QStringList{"Etichette ...", "-", "Lista Partecipanti Evento/Semplice ...|Dettagliata ...", "-",
                          "Lista Contratti  ...", "-", "Elenco Telefonate ..."}));
    QCOMPARE(entryLines(model->pads[4].entries), (QStringList{"1  >> Schedario ...", "-", "2  >> Telefonate ..."}));
    QCOMPARE(model->pads[4].entries[0].accessKey, QLatin1Char('1'));
    // The second command is entry 2, not 1, because the separator counts as an entry.
    QCOMPARE(model->pads[4].entries[2].accessKey, QLatin1Char('2'));
    // The editing bar's "Modifica" is the same pad.
    const auto editing = menuBarModel(QStringLiteral("BASE_BASE"), sessionWithRole(QString()));
    QCOMPARE(entryLines(editing->pads[1].entries), entryLines(model->pads[1].entries));
}

void TestMenuModel::commands_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hiding");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("keyLabel");
    QTest::addColumn<QString>("context");
    // The kinds travel as int, a column type that needs no metatype declaration; commands() casts
    // the model's value the same way.
    const int open = int(CommandKind::Open), closeThenOpen = int(CommandKind::CloseThenOpen),
              switchContext = int(CommandKind::SwitchContext), edit = int(CommandKind::StandardEdit);
    // The caption serves as row name and as search key. The defaults stand for no picture, no key
    // label and no context, and these empty values are compared too, so an unexpected picture
    // fails the row.
    auto row = [](const char* caption, const char* id, int kind, bool hiding, const char* picture = "",
                  const char* keyLabel = "", const char* context = "") {
        QTest::newRow(caption) << caption << id << kind << hiding << picture << keyLabel << context;
    };
    row("Sigillum ...", "sigillum", open, false);
    // The one command of the first pad that hides the other windows.
    row("Sicurezza e Privatezza ...", "users", open, true);
    row("Stazione di Lavoro ...", "sets", open, false);
    row("Configurazione ed Opzioni ...", "gsets", open, false);
    row("Fine Attivita' ...", "endwork", open, false);
    // The label is display text in the model.
    row("Taglia", "cut", edit, false, "", "CTRL+X");
    row("Copia", "copy", edit, false, "", "CTRL+C");
    row("Incolla", "paste", edit, false, "", "CTRL+V");
    // Closing the manager form and hiding the other windows are separate properties: the rows with
    // closeThenOpen have both, while the labels below hide without closing.
    row("Categoria Contatto ...", "usm_category", closeThenOpen, true, "x8.gif");
    row("Classe Contatto ...", "usm_classify", closeThenOpen, true, "leaf.bmp");
    row("Etichette ...", "print03_lista_etichette", open, true, "email.bmp");
    row("Semplice ...", "print02_lista_evento_semplice", open, true);
    row("Dettagliata ...", "print02_lista_evento", open, true);
    // The caption has two blanks before the dots, and the search is exact, so they have to stay.
    row("Lista Contratti  ...", "print04_lista_contatti", open, true, "form.bmp");
    // Unlike the other commands of the Stampa pad, this one closes the manager form before it
    // opens.
    row("Elenco Telefonate ...", "print05_lista_telefonate", closeThenOpen, true, "timer.bmp");
    // Only the two switching commands carry a context, the one that becomes current.
    row("1  >> Schedario ...", "manager_ucm_zev", switchContext, false, "", "", "UCM_ZEV");
    row("2  >> Telefonate ...", "manager_ucm_agenda", switchContext, false, "", "", "UCM_AGENDA");
}

void TestMenuModel::commands() {
    QFETCH(QString, caption);
    QFETCH(QString, id);
    QFETCH(int, kind);
    QFETCH(bool, hiding);
    QFETCH(QString, picture);
    QFETCH(QString, keyLabel);
    QFETCH(QString, context);
    // The full bar and the administrator's role are both needed: with another context or role some
    // of the captions listed would not be found.
    const auto model = menuBarModel(QStringLiteral("BASE_CONTEXT"), sessionWithRole(QStringLiteral("AMMINISTRATORE")));
    const MenuEntry* found = findEntry(*model, caption);
    QVERIFY2(found, qPrintable(caption));
    // The reference points into model, which therefore has to stay alive to the end of the test.
    const MenuEntry& e = *found;
    QCOMPARE(e.kind, MenuEntry::Kind::Command);
    QCOMPARE(e.command.id, id);
    QCOMPARE(int(e.command.kind), kind);
    QCOMPARE(e.command.hidesOtherWindows, hiding);
    QCOMPARE(e.picture, picture);
    QCOMPARE(e.keyLabel, keyLabel);
    QCOMPARE(e.command.context, context);
}

void TestMenuModel::markedCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("marked");
    QTest::newRow("first letter") << "Modifica"
                                  << "M"
                                  << "&Modifica";
    // The key is found regardless of case and the caption keeps its own letters: "g" meets the
    // fifth letter of "MANAGER", which gives "MANA&GER".
    QTest::newRow("inside, other case") << "MANAGER >>"
                                        << "g"
                                        << "MANA&GER >>";
    // The "a" in "Base" would match as well; only the first hit gets the mark.
    QTest::newRow("first occurrence") << "Archivi di Base"
                                      << "A"
                                      << "&Archivi di Base";
    QTest::newRow("digit") << "1  >> Schedario ..."
                           << "1"
                           << "&1  >> Schedario ...";
    // A key that does not occur leaves the caption unmarked instead of adding the letter to it.
    QTest::newRow("key not in caption") << "Talvo"
                                        << "P"
                                        << "Talvo";
    QTest::newRow("no key") << "Sigillum ..."
                            << ""
                            << "Sigillum ...";
    // A literal ampersand is doubled, or Qt would take it for a mark; the single one before "Due"
    // is the real mark.
    QTest::newRow("ampersand kept as text") << "Uno & Due"
                                            << "D"
                                            << "Uno && &Due";
}

void TestMenuModel::markedCaption() {
    QFETCH(QString, caption);
    QFETCH(QString, key);
    QFETCH(QString, marked);
    // An empty key becomes a null QChar, meaning no key, because at(0) may not be called on an
    // empty string. The zev:: qualifier is needed since this test method hides the function of the
    // same name.
    QCOMPARE(zev::markedCaption(caption, key.isEmpty() ? QChar() : key.at(0)), marked);
}

// Runs without an application object, which the model does not need as it creates no widgets.
QTEST_APPLESS_MAIN(TestMenuModel)
#include "test_menu_model.moc"
