#pragma once

#include "PageTable.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

// controllers/: the one table of every page controller, for app/ to build and dispatch to. The controllers
// themselves live by feature, one folder and library each: workouts/, meals/, body/, reports/, cycles/ and
// users/; none includes another's header.

// The page controllers of the program. They are built in one fixed order (the first one runs the
// data store's one-time set-up, so the order matters), live for the whole run, and go in reverse order.
class ControllerSet {
public:
    ControllerSet();
    ~ControllerSet();

    ControllerSet(const ControllerSet&) = delete;
    ControllerSet& operator=(const ControllerSet&) = delete;

    // The controller serving the form id, or none (the start page and "WeightSheet" have none).
    CPageTable* ForForm(const QString& formId) const;

    // Every controller in construction order.
    std::vector<CPageTable*> All() const;

    template <typename T> T* Find() const {
        for (const auto& entry : m_controllers)
            if (auto* found = dynamic_cast<T*>(entry.second.get()))
                return found;
        return nullptr;
    }

private:
    std::vector<std::pair<QString, std::unique_ptr<CPageTable>>> m_controllers;
};
