#pragma once

class PageDocument;

// The start page has no controller object: this handler runs on its every load. It shows how many
// users there are and, on an empty user table, creates the default user, so every other page has
// someone to show.
void StartPageLoad(PageDocument& document);
