#pragma once
// The report layouts of a program folder and the defaults that travel inside the program. A missing layout gets
// the default; one that still holds an earlier default is brought up to the new one; one that the workstation
// changed is never touched. The digests of the defaults last copied are kept in layouts/.defaults.
#include "infobase/result.h"

#include <QString>
#include <QStringList>

namespace zev {

struct LayoutCopyReport {
    QStringList copied;  // were missing
    QStringList updated; // held the earlier default, now the new one
    QStringList kept;    // changed by the workstation (or of unknown origin), left as they are
};

// `sourceFolder` holds the defaults (":/zev/layouts" in the program); `layoutsFolder` is the program folder's.
DbResult copyDefaultLayouts(const QString& sourceFolder, const QString& layoutsFolder,
                            LayoutCopyReport* report = nullptr);

namespace printing {
// Gives a program folder the layouts that travel inside the program (":/zev/layouts"), as copyDefaultLayouts does.
void furnishLayouts(const QString& programFolder);
} // namespace printing

} // namespace zev
