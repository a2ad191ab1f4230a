#pragma once
// What a connection text may ask of unixODBC's driver manager, which acts on
// some settings itself before any driver sees the text: FILEDSN reads the
// settings of a file (which may load code through a driver's own settings),
// SAVEFILE writes the whole text to a file, and a DRIVER that is not an
// installed driver's name is loaded as a library's file name. A text may
// reach an installed driver or a defined data source, and nothing else.

#include "platform/pellum/odbc/OdbcHandle.h"

#include <string>
#include <vector>

namespace Vexaro::Odbc {

// The library files of the drivers the text may reach: those of its DRIVER
// values and of the data sources its DSN values name (else of the default
// data source), as the driver manager lists them (SQLDrivers,
// SQLDataSources) in environment. The text is read by ODBC's rules (see
// ConnectionText.h) and refused with InvalidData when it sets FILEDSN or
// SAVEFILE ("The connection may not set FILEDSN: …"), or a DRIVER that
// holds "/" ("The connection's DRIVER may not name a file: …"), and with
// DatabaseFailure when it names a driver that is not installed or a data
// source that is not defined ("The ODBC driver 'x' is not installed.", "The
// ODBC data source 'x' is not defined.", "No default ODBC data source is
// defined.").
std::vector<std::wstring> reachedDriverLibraries(const Handle& environment,
                                                 const std::wstring& text);

}  // namespace Vexaro::Odbc
