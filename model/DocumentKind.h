#pragma once

// What a document is played as: a popup ends at its first empty line and holds at most 101
// lines; art is played line by line, so every line of it counts, empty ones included.
enum class DocumentKind { Popup, Art };
