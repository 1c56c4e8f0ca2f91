#pragma once
// Small pieces the print dialogs are built from: a framed group under its heading and a check box by name.
#include <QCheckBox>
#include <QGroupBox>
#include <QStringList>

namespace zev {

// A frame headed by the system's label text (" Categoria ", " Ordinamento ", ...).
inline QGroupBox* headedGroup(const QString& name, const QString& heading, QWidget* parent) {
    auto* group = new QGroupBox(heading, parent);
    group->setObjectName(name);
    return group;
}

inline QCheckBox* namedCheckBox(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// What a screen reader says for a "Considera Filtro" box, which reads the same in every frame of a dialog: the
// caption and what the frame filters by ("Considera Filtro – Categoria").
inline QString filterBoxName(const QString& what) { return QStringLiteral("Considera Filtro – ") + what; }

// The captions of the three sort orders.
inline QStringList orderCaptions() {
    return {QStringLiteral("Cognome, Nome e Titolo"), QStringLiteral("Categoria, Cognome, Nome e Titolo"),
            QStringLiteral("Categoria, Ente e Carica ( in modo discendente )")};
}

} // namespace zev
