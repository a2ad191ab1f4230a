#pragma once
// The libzip and libxlsxwriter functions that the workbook readers and
// writers call, as the workbook engine module (platform/engines/xlsx) hands
// them over. Callers include platform/pellum/xlsx/XlsxLibraries.h instead.

#include "platform/os/EngineModule.h"

#include <xlsxwriter.h>
#include <zip.h>

// X(name) for each function handed over.
#define KELVO_XLSX_FUNCTIONS(X) \
  X(zip_close) \
  X(zip_delete) \
  X(zip_discard) \
  X(zip_error_fini) \
  X(zip_error_init) \
  X(zip_error_strerror) \
  X(zip_fclose) \
  X(zip_file_add) \
  X(zip_fopen_index) \
  X(zip_fread) \
  X(zip_name_locate) \
  X(zip_open_from_source) \
  X(zip_source_buffer) \
  X(zip_source_buffer_create) \
  X(zip_source_close) \
  X(zip_source_error) \
  X(zip_source_free) \
  X(zip_source_keep) \
  X(zip_source_open) \
  X(zip_source_read) \
  X(zip_stat_index) \
  X(zip_stat_init) \
  X(zip_strerror) \
  X(lxw_strerror) \
  X(workbook_add_worksheet) \
  X(workbook_close) \
  X(workbook_new_opt) \
  X(workbook_validate_sheet_name) \
  X(worksheet_write_number) \
  X(worksheet_write_string)

namespace Vexaro {

struct XlsxEngine {
  KELVO_XLSX_FUNCTIONS(KELVO_ENGINE_FUNCTION_SLOT)
};

}  // namespace Vexaro
