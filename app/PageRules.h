#pragma once

#include <QString>
#include <QStringList>

// The lists that decide which page elements reach the controllers. They live only here: the host
// hands them to the page agent at hook-up, and the sink dispatches by them.
namespace PageRules {

// Form ids in hook-up order.
const QStringList& HookupFormIds();
// Form ids a load is dispatched for (every id of the controller table, "start" and "WeightSheet" too).
const QStringList& LoadFormIds();
// Form ids clicks and select changes are dispatched for (the load list without "start").
const QStringList& ClickFormIds();
// Names whose first element may get a click listener.
const QStringList& ClickableNames();
// From this position of ClickableNames on, any element gets a listener; before it, only image inputs.
constexpr int kNamedFrom = 8;
// Selects whose changes are delivered on a page with this form id, in attach order.
QStringList SelectsFor(const QString& formId);

} // namespace PageRules
