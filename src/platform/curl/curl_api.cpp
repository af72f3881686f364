// Our definitions of the libcurl functions the program calls take precedence over the library's,
// which is not linked: each forwards to the library opened on first use.
#define CURL_DISABLE_TYPECHECK
#include "platform/curl/curl_api.h"

#include <dlfcn.h>

#include <cstdarg>

namespace {

// Entry points found in the opened library; loaded is true only when all ten were found, and no
// wrapper calls a pointer while it is false.
struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    void (*easyReset)(CURL*) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    bool loaded = false;
};

// Stores the symbol cast to the pointer type F and reports whether it was found; chained with &&,
// the lookups stop at the first missing name and leave later pointers null.
template <typename F>
bool Resolve(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}

// Opened once, by the first caller (thread-safe: a function-local static).
const Curl& Library()
{
    static const Curl curl = [] {
        Curl c;
        // RTLD_NOW binds all of the library's symbols while it opens, so a missing dependency
        // fails here rather than inside a later call; RTLD_LOCAL keeps its symbols from being
        // offered to libraries opened afterwards.
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        // When the open fails, loaded stays false and every wrapper returns its failure value from
        // then on.
        if (!library) return c;
        c.loaded = Resolve(library, "curl_global_init", c.globalInit) &&
                   Resolve(library, "curl_easy_init", c.easyInit) &&
                   Resolve(library, "curl_easy_cleanup", c.easyCleanup) &&
                   Resolve(library, "curl_easy_reset", c.easyReset) &&
                   Resolve(library, "curl_easy_perform", c.easyPerform) &&
                   Resolve(library, "curl_easy_setopt", c.easySetopt) &&
                   Resolve(library, "curl_easy_getinfo", c.easyGetinfo) &&
                   Resolve(library, "curl_easy_strerror", c.easyStrerror) &&
                   Resolve(library, "curl_slist_append", c.slistAppend) &&
                   Resolve(library, "curl_slist_free_all", c.slistFreeAll);
        // The library stays open for the rest of the process, as a linked one would.
        return c;
    }();
    return curl;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags)
{
    const Curl& c = Library();
    return c.loaded ? c.globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init()
{
    const Curl& c = Library();
    return c.loaded ? c.easyInit() : nullptr;
}

void curl_easy_cleanup(CURL* handle)
{
    const Curl& c = Library();
    if (c.loaded) c.easyCleanup(handle);
}

void curl_easy_reset(CURL* handle)
{
    const Curl& c = Library();
    if (c.loaded) c.easyReset(handle);
}

CURLcode curl_easy_perform(CURL* handle)
{
    const Curl& c = Library();
    return c.loaded ? c.easyPerform(handle) : CURLE_FAILED_INIT;
}

// The option's number says the type of its one argument, as the library reads it.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    const Curl& c = Library();
    if (!c.loaded) return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, option);
    CURLcode result;
    // va_arg must read the argument with the type the caller passed, so the option's number range
    // picks the type: long options, function pointers, curl_off_t, and everything else (object,
    // string and blob options) as a plain pointer.
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = c.easySetopt(handle, option, va_arg(arguments, long));
    } else if (option >= CURLOPTTYPE_FUNCTIONPOINT && option < CURLOPTTYPE_OFF_T) {
        using Function = void (*)();
        result = c.easySetopt(handle, option, va_arg(arguments, Function));
    } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
        result = c.easySetopt(handle, option, va_arg(arguments, curl_off_t));
    } else {
        result = c.easySetopt(handle, option, va_arg(arguments, void*));
    }
    va_end(arguments);
    return result;
}

// Every kind of information is returned through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...)
{
    const Curl& c = Library();
    if (!c.loaded) return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, info);
    // Exactly one argument is read and passed on as an untyped pointer, whatever the kind of
    // information.
    const CURLcode result = c.easyGetinfo(handle, info, va_arg(arguments, void*));
    va_end(arguments);
    return result;
}

const char* curl_easy_strerror(CURLcode code)
{
    const Curl& c = Library();
    // When the library is missing, a fixed text is returned, so a caller that prints the error
    // still has something to show.
    return c.loaded ? c.easyStrerror(code) : "libcurl (libcurl.so.4) could not be loaded";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
    const Curl& c = Library();
    // A null list on failure matches what the library itself returns when appending fails.
    return c.loaded ? c.slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list)
{
    const Curl& c = Library();
    if (c.loaded) c.slistFreeAll(list);
}

}  // extern "C"
