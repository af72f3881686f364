#pragma once
// The libcurl interface the program uses. The functions are the library's own, declared by its
// header; their definitions here open "libcurl.so.4" the first time one is called and pass the
// call on. Until then the library is not loaded: a start that sends nothing does not pay for it
// (with its own dependencies, some thirty libraries to map and relocate). When the library
// cannot be opened, curl_global_init answers CURLE_FAILED_INIT and curl_easy_init a null handle,
// which the callers already report as a client that could not start.

#include <curl/curl.h>
