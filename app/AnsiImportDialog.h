#pragma once

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

// Asks which file of ANSI art to import and whether its lines are fitted into one IRC message
// each, and shows what the file's SAUCE record says of it.
class AnsiImportDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AnsiImportDialog(QWidget* parent);

    QString File() const;
    void SetFile(const QString& file);
    bool Fit() const;
    // What the record says, one line a field; what the dialog shows.
    QString Description() const;

private:
    void Browse();
    void Describe();

    QLineEdit* file_;
    QLabel* description_;
    QCheckBox* fit_;
    QDialogButtonBox* buttons_;
};
