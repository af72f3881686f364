// Our definitions of the libxlsxwriter functions the program calls take precedence over the
// library's, which is not linked: each forwards to the library opened on first use.
#include "platform/xlsx/xlsx_api.h"

#include <dlfcn.h>

namespace {

// Opened once, by the first caller, and kept for the rest of the process as a linked one would.
void* Library()
{
    // The library is opened by its versioned name, and RTLD_NOW resolves all its symbols at once,
    // so a broken install fails here. The static keeps a failed open as null, and the open is not
    // retried. A function-local static is initialised once, even when first calls race.
    static void* const library = ::dlopen("libxlsxwriter.so.4", RTLD_NOW | RTLD_LOCAL);
    return library;
}

// The name is looked up through the library's own handle, so dlsym finds the library's function
// and not the definition of the same name below. The result is null when the library or the name
// is missing.
template <typename F>
F Function(const char* name)
{
    void* library = Library();
    return library ? reinterpret_cast<F>(::dlsym(library, name)) : nullptr;
}

}  // namespace

extern "C" {

lxw_workbook* workbook_new(const char* filename)
{
    // Resolved on this function's first call and kept from then on; decltype of the header's
    // declaration gives the pointer the library's exact signature.
    static const auto real = Function<decltype(&::workbook_new)>("workbook_new");
    // Without the library no workbook is made, the same answer as a file that cannot be created.
    return real ? real(filename) : nullptr;
}

lxw_workbook* workbook_new_opt(const char* filename, lxw_workbook_options* options)
{
    static const auto real = Function<decltype(&::workbook_new_opt)>("workbook_new_opt");
    return real ? real(filename, options) : nullptr;
}

lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* sheetname)
{
    static const auto real = Function<decltype(&::workbook_add_worksheet)>("workbook_add_worksheet");
    // A null worksheet when the library or this function is missing.
    return real ? real(workbook, sheetname) : nullptr;
}

lxw_format* workbook_add_format(lxw_workbook* workbook)
{
    static const auto real = Function<decltype(&::workbook_add_format)>("workbook_add_format");
    return real ? real(workbook) : nullptr;
}

lxw_error workbook_close(lxw_workbook* workbook)
{
    static const auto real = Function<decltype(&::workbook_close)>("workbook_close");
    // Without the library, closing fails with the library's file-creation error code.
    return real ? real(workbook) : LXW_ERROR_CREATING_XLSX_FILE;
}

lxw_error worksheet_write_string(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const char* string,
                                 lxw_format* format)
{
    static const auto real = Function<decltype(&::worksheet_write_string)>("worksheet_write_string");
    // When the function cannot be found the call does nothing and returns
    // LXW_ERROR_NULL_PARAMETER_IGNORED, the same code the column and repeat-rows wrappers below
    // return in that case.
    return real ? real(worksheet, row, col, string, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_write_number(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, double number,
                                 lxw_format* format)
{
    static const auto real = Function<decltype(&::worksheet_write_number)>("worksheet_write_number");
    return real ? real(worksheet, row, col, number, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_write_datetime(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col,
                                   lxw_datetime* datetime, lxw_format* format)
{
    static const auto real = Function<decltype(&::worksheet_write_datetime)>("worksheet_write_datetime");
    return real ? real(worksheet, row, col, datetime, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_write_blank(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, lxw_format* format)
{
    static const auto real = Function<decltype(&::worksheet_write_blank)>("worksheet_write_blank");
    return real ? real(worksheet, row, col, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_set_column(lxw_worksheet* worksheet, lxw_col_t first_col, lxw_col_t last_col,
                               double width, lxw_format* format)
{
    static const auto real = Function<decltype(&::worksheet_set_column)>("worksheet_set_column");
    return real ? real(worksheet, first_col, last_col, width, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

void worksheet_set_landscape(lxw_worksheet* worksheet)
{
    static const auto real = Function<decltype(&::worksheet_set_landscape)>("worksheet_set_landscape");
    // Setters without a result do nothing when their function cannot be found.
    if (real) real(worksheet);
}

lxw_error worksheet_repeat_rows(lxw_worksheet* worksheet, lxw_row_t first_row, lxw_row_t last_row)
{
    static const auto real = Function<decltype(&::worksheet_repeat_rows)>("worksheet_repeat_rows");
    return real ? real(worksheet, first_row, last_row) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

void format_set_num_format(lxw_format* format, const char* num_format)
{
    static const auto real = Function<decltype(&::format_set_num_format)>("format_set_num_format");
    if (real) real(format, num_format);
}

void format_set_font_size(lxw_format* format, double size)
{
    static const auto real = Function<decltype(&::format_set_font_size)>("format_set_font_size");
    if (real) real(format, size);
}

void format_set_bold(lxw_format* format)
{
    static const auto real = Function<decltype(&::format_set_bold)>("format_set_bold");
    if (real) real(format);
}

void format_set_pattern(lxw_format* format, uint8_t index)
{
    static const auto real = Function<decltype(&::format_set_pattern)>("format_set_pattern");
    if (real) real(format, index);
}

void format_set_font_color(lxw_format* format, lxw_color_t color)
{
    static const auto real = Function<decltype(&::format_set_font_color)>("format_set_font_color");
    if (real) real(format, color);
}

void format_set_border(lxw_format* format, uint8_t style)
{
    static const auto real = Function<decltype(&::format_set_border)>("format_set_border");
    if (real) real(format, style);
}

void format_set_bg_color(lxw_format* format, lxw_color_t color)
{
    static const auto real = Function<decltype(&::format_set_bg_color)>("format_set_bg_color");
    if (real) real(format, color);
}

char* lxw_strerror(lxw_error error_num)
{
    static const auto real = Function<decltype(&::lxw_strerror)>("lxw_strerror");
    // A static buffer, so the returned pointer stays valid and callers get a readable message
    // instead of null when the library is missing.
    static char unavailable[] = "libxlsxwriter (libxlsxwriter.so.4) could not be loaded";
    return real ? real(error_num) : unavailable;
}

}  // extern "C"
