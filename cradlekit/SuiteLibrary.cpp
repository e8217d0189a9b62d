#include "SuiteLibrary.h"

#include <dlfcn.h>

CSuiteLibrary::~CSuiteLibrary() {
    Unload();
}

bool CSuiteLibrary::Load(const QString& folder, const char* file) {
    Unload();
    // Always a path with a slash, so dlopen never searches the library path for a suite library.
    const QByteArray path = (folder.isEmpty() ? QString(".") : folder).toLocal8Bit() + '/' + file;
    m_handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    return m_handle != nullptr;
}

void CSuiteLibrary::Unload() {
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

void* CSuiteLibrary::Symbol(const char* name) const {
    return m_handle ? dlsym(m_handle, name) : nullptr;
}
