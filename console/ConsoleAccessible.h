#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// Lets screen readers read the console: its visible text, read-only, one line per visible row.
QAccessibleInterface* ConsoleAccessibleFactory(const QString& className, QObject* object);
