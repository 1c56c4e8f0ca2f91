#pragma once
// A file being written (an export, a PDF) lies beside its final place under a name of its own until it is complete,
// then is renamed over the final name in one step. That name says which computer and which process write it:
//
//   "Exporting Lista del 19-12-2018.XLS.zev-ufficio3-4711.part"
//
// so that the next run into the same folder can remove what a run that died left there (the process is gone), and
// leave alone what a run still alive is writing, on this computer or on another one that shares the folder. The
// name is not hidden: a person who looks at the folder sees what it holds.
#include <QString>

namespace zev::printing {

// The name, beside `finalPath`, under which this process writes it.
QString partialPathFor(const QString& finalPath);

// Removes from `folder` the partial files of this computer whose process no longer lives, and the hidden temporary
// files that exports of earlier versions left there more than a day ago; how many it removed.
int removeDeadPartials(const QString& folder);

} // namespace zev::printing
