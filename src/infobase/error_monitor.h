#pragma once
// The error monitor of the verification and the rebuild: every error is recorded as a number and a text, the
// failing step is abandoned and the work goes on with the next one. Nothing is shown; the last error stays until
// the next. It is handed to each function that records into it.
#include <QString>

namespace zev {

// Error numbers recorded by the store, in the numbering the office's diagnostics have always used.
namespace errors {
inline constexpr int FileNotFound = 1;          // a file or table does not exist
inline constexpr int IndexMismatch = 19;        // an index tag does not match its table
inline constexpr int IndexDamaged = 114;        // an index tag is damaged
inline constexpr int NotATable = 15;            // the file is not a database / table
inline constexpr int Corrupted = 2091;          // the table or container is damaged
inline constexpr int AccessDenied = 1705;       // the file is in use by another workstation
inline constexpr int Restored = 2092;           // the container was restored from its last verified copy
inline constexpr int CannotWrite = 1105;        // a file could not be written
inline constexpr int NewerSchema = 2093;        // the base comes from a newer program and is left alone
inline constexpr int ReadOnly = 2094;           // the base or its folder cannot be written
inline constexpr int CannotOpen = 2095;         // the base or its folder cannot be reached
} // namespace errors

struct ErrorMonitor {
    int em_number = 0;
    QString em_msg;
    int recorded = 0; // errors recorded since the monitor was made

    void record(int number, const QString& message) {
        em_number = number;
        em_msg = message;
        ++recorded;
    }
};

} // namespace zev
