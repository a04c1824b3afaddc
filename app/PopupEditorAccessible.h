#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// Screen readers read the popup editor as an editable text with its caret and selection.
QAccessibleInterface* PopupEditorAccessibleFactory(const QString& className, QObject* object);
