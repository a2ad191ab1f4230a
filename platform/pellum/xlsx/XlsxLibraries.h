#pragma once
// libzip and libxlsxwriter for the workbook readers and writers, loaded the
// first time one of their functions is called (with the compression
// libraries they bring), so that a process that opens no workbook never
// loads them. Calls keep the libraries' names (see platform/lapack/Lapack.h).

#include "platform/pellum/xlsx/XlsxEngine.h"

namespace Vexaro {

// Loads the module once per process; throws platform::os::EngineModuleMissing
// when it cannot be loaded.
const XlsxEngine& xlsxEngine();

}  // namespace Vexaro

#define zip_close(...) (::Vexaro::xlsxEngine().zip_close)(__VA_ARGS__)
#define zip_delete(...) (::Vexaro::xlsxEngine().zip_delete)(__VA_ARGS__)
#define zip_discard(...) (::Vexaro::xlsxEngine().zip_discard)(__VA_ARGS__)
#define zip_error_fini(...) (::Vexaro::xlsxEngine().zip_error_fini)(__VA_ARGS__)
#define zip_error_init(...) (::Vexaro::xlsxEngine().zip_error_init)(__VA_ARGS__)
#define zip_error_strerror(...) (::Vexaro::xlsxEngine().zip_error_strerror)(__VA_ARGS__)
#define zip_fclose(...) (::Vexaro::xlsxEngine().zip_fclose)(__VA_ARGS__)
#define zip_file_add(...) (::Vexaro::xlsxEngine().zip_file_add)(__VA_ARGS__)
#define zip_fopen_index(...) (::Vexaro::xlsxEngine().zip_fopen_index)(__VA_ARGS__)
#define zip_fread(...) (::Vexaro::xlsxEngine().zip_fread)(__VA_ARGS__)
#define zip_name_locate(...) (::Vexaro::xlsxEngine().zip_name_locate)(__VA_ARGS__)
#define zip_open_from_source(...) (::Vexaro::xlsxEngine().zip_open_from_source)(__VA_ARGS__)
#define zip_source_buffer(...) (::Vexaro::xlsxEngine().zip_source_buffer)(__VA_ARGS__)
#define zip_source_buffer_create(...) (::Vexaro::xlsxEngine().zip_source_buffer_create)(__VA_ARGS__)
#define zip_source_close(...) (::Vexaro::xlsxEngine().zip_source_close)(__VA_ARGS__)
#define zip_source_error(...) (::Vexaro::xlsxEngine().zip_source_error)(__VA_ARGS__)
#define zip_source_free(...) (::Vexaro::xlsxEngine().zip_source_free)(__VA_ARGS__)
#define zip_source_keep(...) (::Vexaro::xlsxEngine().zip_source_keep)(__VA_ARGS__)
#define zip_source_open(...) (::Vexaro::xlsxEngine().zip_source_open)(__VA_ARGS__)
#define zip_source_read(...) (::Vexaro::xlsxEngine().zip_source_read)(__VA_ARGS__)
#define zip_stat_index(...) (::Vexaro::xlsxEngine().zip_stat_index)(__VA_ARGS__)
#define zip_stat_init(...) (::Vexaro::xlsxEngine().zip_stat_init)(__VA_ARGS__)
#define zip_strerror(...) (::Vexaro::xlsxEngine().zip_strerror)(__VA_ARGS__)
#define lxw_strerror(...) (::Vexaro::xlsxEngine().lxw_strerror)(__VA_ARGS__)
#define workbook_add_worksheet(...) (::Vexaro::xlsxEngine().workbook_add_worksheet)(__VA_ARGS__)
#define workbook_close(...) (::Vexaro::xlsxEngine().workbook_close)(__VA_ARGS__)
#define workbook_new_opt(...) (::Vexaro::xlsxEngine().workbook_new_opt)(__VA_ARGS__)
#define workbook_validate_sheet_name(...) \
  (::Vexaro::xlsxEngine().workbook_validate_sheet_name)(__VA_ARGS__)
#define worksheet_write_number(...) (::Vexaro::xlsxEngine().worksheet_write_number)(__VA_ARGS__)
#define worksheet_write_string(...) (::Vexaro::xlsxEngine().worksheet_write_string)(__VA_ARGS__)
