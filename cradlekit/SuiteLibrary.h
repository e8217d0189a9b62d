#pragma once

#include <QString>

// One library of the synchronisation suite, loaded at run time from a folder the caller names (the suite
// is not part of this program and may be missing). Unloaded when the owner goes.
class CSuiteLibrary {
public:
    CSuiteLibrary() = default;
    ~CSuiteLibrary();
    CSuiteLibrary(const CSuiteLibrary&) = delete;
    CSuiteLibrary& operator=(const CSuiteLibrary&) = delete;

    // Loads folder + "/" + file; false when it is missing or not a loadable library.
    bool Load(const QString& folder, const char* file);
    void Unload();
    bool IsLoaded() const { return m_handle != nullptr; }

    // The function of that name, or null when the library does not offer it.
    template <typename Function> Function Find(const char* name) const {
        return reinterpret_cast<Function>(Symbol(name));
    }

private:
    void* Symbol(const char* name) const;

    void* m_handle = nullptr;
};
