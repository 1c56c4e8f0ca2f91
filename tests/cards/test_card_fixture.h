#pragma once
// A card form on a fresh information base, with a session, a test prompter, a fixed clock and hooks that record
// what the form asked of the rest of the system.
#include "cards/ui/card_form.h"
#include "cards/ui/card_form_widgets.h"
#include "core/decision_result.h"
#include "core/session.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace zev::test {

class CardDesk {
public:
    CardDesk() {
        valid = place.open();
        session.gs_username = QStringLiteral("ROSSI");
        session.gs_infopath = place.infoFolder();
        hooks.setMenuContext = [this](const QString& context) { menuContexts << context; };
        hooks.decision = [this](const QString& question) {
            questions << question;
            return answers.isEmpty() ? FAIL : answers.takeFirst();
        };
        hooks.releaseForm = [this] { ++releases; };
    }

    // Stores the names of the ten events in gmemory.
    void nameEvents(const QStringList& names) {
        Table& g = place.table(QStringLiteral("gmemory"));
        if (!g.onRow()) g.first();
        for (int e = 0; e < names.size(); ++e)
            g.setValue(QStringLiteral("de%1").arg(e + 1, 2, 10, QLatin1Char('0')), names[e]);
        g.commit();
    }
    void addCategory(const QString& code, const QString& description) {
        Table& t = place.table(QStringLiteral("category"));
        t.append();
        t.setValue(QStringLiteral("hcode"), code);
        t.setValue(QStringLiteral("hdesc"), description);
        t.commit();
    }

    // Opens the form on the card current in the card table now.
    CardForm& open() {
        form = std::make_unique<CardForm>(nullptr, FormContext{session, place.infoBase(), prompter}, place.session(),
                                          clock, hooks);
        form->resize(1366, 720);
        form->show();
        return *form;
    }

    template <typename T = QWidget> T* widget(const QString& name) const {
        T* w = form->findChild<T*>(name);
        if (!w) qWarning("no widget %s", qPrintable(name));
        return w;
    }
    QString text(const QString& name) const {
        if (auto* edit = form->findChild<QLineEdit*>(name)) return edit->text();
        if (auto* label = form->findChild<QLabel*>(name)) return label->text();
        if (auto* list = form->findChild<QComboBox*>(name)) return list->currentText();
        return QStringLiteral("<no %1>").arg(name);
    }
    void click(const QString& name) {
        auto* b = widget<QAbstractButton>(name);
        QVERIFY2(b, qPrintable(name));
        QVERIFY2(b->isVisibleTo(form.get()), qPrintable(name + QStringLiteral(" is hidden")));
        b->click();
    }
    // Types into a text box of the card, as a person would.
    void type(const QString& field, const QString& text) {
        auto* edit = widget<QLineEdit>(field);
        QVERIFY2(edit, qPrintable(field));
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Clicks a check box on its box, as a person would (the caption may be shorter than the widget).
    void tick(const QString& name) {
        QWidget* box = widget(name);
        QVERIFY2(box, qPrintable(name));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    qint64 shownNumber() const { return text(QStringLiteral("CardCode")).toLongLong(); }
    void expectStop(const QString& message) {
        prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), message);
    }

    Workplace place;
    bool valid = false;
    Session session;
    TestPrompter prompter;
    FakeClock clock{QDateTime(QDate(2021, 3, 5), QTime(14, 7, 33))};
    CardFormHooks hooks;
    QStringList menuContexts;
    QStringList questions;
    QList<int> answers; // the answers of the next confirmations, SUCCESS or FAIL
    int releases = 0;
    std::unique_ptr<CardForm> form;
};

} // namespace zev::test
