#pragma once
// The session state: the values set at start-up and at login that every form may read.
// One Session object is handed to the forms, so that a test can build whichever session it needs.
#include <QString>
#include <QStringList>

namespace zev {

struct Session {
    // Folders; every one ends with the native separator.
    QString gs_lrp;       // program folder
    QString gs_logicpath; // folder the lookup list and the date picker are opened from
    QString gs_imago;     // button pictures
    QString gs_infopath;  // information base folder

    QString vrelease = QStringLiteral("Versione 9.08/2005 - 23 Sett. 2021");
    QString gs_ibtype = QStringLiteral("Base Informativa CENTRALE");

    bool gs_isserver = true;
    bool gs_ibcheck = false;
    bool gs_viewonly = false;
    QString gs_manager;

    // The logged-in user; empty in a consult-only session.
    QString gs_username;
    QString gs_ruolo;
    QString gs_sigla;
    QString gs_clist;
    QString gs_rigths;
    bool gs_new = true;
    bool gs_modify = true;
    bool gs_kill = true;

    int gs_anno = 0;
    QString gs_toemaillist; // the e-mail cart
    QString gs_filter;      // the card file's view filter in force (a category description, or empty)

    QStringList isl_ruoli;
};

} // namespace zev
