#pragma once
// The two reference lists of the card file, categories and classes, maintained by one pair of twin dialogs.
// Everything in which the two differ is here, as data; the dialogs and their logic are written once.
#include <QString>
#include <QStringList>

namespace zev {

enum class RefList { Category, Classify };

struct RefListTraits {
    QString dialog;             // "usm_category", "usm_classify"
    QString table;              // "category", "classify"
    QString titleLabel;         // the title inside the dialog
    QString codeHeading;        // the heading of the code column
    QString changedCodePresent; // a changed code that another row holds
    QString addedCodePresent;   // an added code that a row holds
    QString printList;          // the temporary list the print runs over
    QString layout;             // the report layout
    QStringList cardFields;     // the fields of a card that hold a description of this list
};

const RefListTraits& refListTraits(RefList list);

} // namespace zev
