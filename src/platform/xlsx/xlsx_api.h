#pragma once
// The libxlsxwriter interface the program uses. The functions are the library's own, declared by
// its header; their definitions here open "libxlsxwriter.so.4" the first time one is called and
// pass the call on, so that a start that writes no workbook does not load it. When the library
// cannot be opened, workbook_new answers a null workbook, which the callers already report as a
// file that could not be created.

#include <xlsxwriter.h>
