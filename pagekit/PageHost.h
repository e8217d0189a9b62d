#pragma once

#include <QString>

class QWidget;
class PageDocument;

// What a controller may ask of the view that hosts the pages.
class PageHost {
public:
    virtual ~PageHost() = default;

    // The page host of the main frame, or none when no view is up (a controller operation then does nothing).
    static PageHost* ActiveView();
    static void SetActiveView(PageHost* host);

    virtual QWidget* MainWindow() = 0;
    virtual void SetMainTitle(const QString& title) = 0;
    // "res://korvel.exe/<page>": the address of one of the program's own resources.
    virtual QString ResourceUrl(const QString& page) const = 0;
    // Leaves the shown page (its before_unload runs first) and shows the address.
    virtual void NavigateTo(const QString& url) = 0;
    virtual PageDocument* CurrentDocument() = 0;
    // The daily meal sheet calls this after it stored a day: the meal reminders drop the pending reminder
    // and plan today again a second later, so a changed plan takes effect at once. Returns immediately.
    virtual void MealDayStored() {}
};
