#pragma once
// The title banner `topgate`: fills the screen behind the login dialog.
#include <QWidget>

namespace zev {

class Topgate : public QWidget {
    Q_OBJECT
public:
    Topgate(const QString& imagoFolder, const QString& vrelease, QWidget* parent = nullptr);
};

} // namespace zev
