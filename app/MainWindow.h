#pragma once

#include "app/AppState.h"
#include "model/DefaultColours.h"
#include "model/Document.h"
#include "model/LinesLeftOut.h"
#include "platform/UserMessages.h"
#include "preview/PreviewRules.h"
#include "tools/SelectionFormatting.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <functional>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTimer;
class QLabel;
class DocumentEncoding;
class DrawPanel;
class QStackedWidget;
class DefaultColoursMenu;
class DocumentKindChoice;
class PopupEditor;
class TColorConsole;
class TColorGrid;
class MoreColoursDialog;
class PreviewNotice;
class PreviewPane;
class FileLifeCycle;
class RulesBar;
class TSetup;
class TForm4;
class TAboutBox;
class Tfiltype;
class ExportCommand;
class FileCommands;

// The windows created after the main window, which its commands open.
struct SecondaryWindows {
    TSetup* Setup = nullptr;
    TForm4* Form4 = nullptr;
    TAboutBox* AboutBox = nullptr;
    Tfiltype* filtype = nullptr;
};

class TForm1 final : public QMainWindow {
    Q_OBJECT
public:
    // The window shows the program's document, which outlives it.
    TForm1(AppState& state, ::Document& document, UserMessages& messages);

    void AttachWindows(const SecondaryWindows& windows, FileCommands& fileCommands);
    void AttachExport(ExportCommand& exportCommand);
    ::Document& Document() { return document_; }
    // Opens a file named on the command line or dropped on the window, by the rules of Open.
    void OpenFromOutside(const QString& name);
    // A new untitled document holding `text`, unsaved, as an import makes it; false when the user
    // kept the unsaved changes of the document before.
    bool NewDocumentOf(std::string_view text, TextEncoding encoding, DocumentKind kind);
    // The preview's rules, shown in the menu and kept as a preference.
    PreviewRules Rules() const;
    void SetRules(PreviewRules rules);

    PopupEditor* Memo1;
    // New, Open, Save and the question before unsaved changes are dropped.
    FileLifeCycle* Files1;
    PreviewPane* PreviewPane1;
    TColorConsole* ColorConsole1;
    PreviewNotice* PreviewNotice1;
    QSplitter* Splitter1;
    // The preview and the Draw view share the lower pane.
    QStackedWidget* Views1;
    DrawPanel* DrawPanel1;
    QLabel* LineStatus;
    DocumentEncoding* Encoding;
    DocumentKindChoice* Kind;
    TColorGrid* ColorGrid1;
    QPlainTextEdit* Memo2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button9;
    QPushButton* Button10;
    QPushButton* Button11;
    QMenu* File1;
    QMenu* Edit1;
    QMenu* View1;
    QMenu* Help1;
    QAction* New1;
    QAction* Open1;
    QMenu* Recent1;
    QAction* Save1;
    QAction* SaveAs1;
    QAction* ExportPreview1;
    QAction* PlayToChannel1;
    QAction* Setup1;
    QAction* Exit1;
    QAction* Undo1;
    QAction* Redo1;
    QAction* Cut1;
    QAction* Copy1;
    QAction* Paste1;
    QAction* SelectAll1;
    QAction* Show1;
    QAction* LivePreview1;
    QAction* DrawView1;
    QAction* Colour1;
    QAction* Bold1;
    QAction* Underline1;
    QAction* Italic1;
    QAction* Reverse1;
    QAction* StrikeThrough1;
    QAction* Reset1;
    QAction* MoreColours1;
    QMenu* Rules1;
    QAction* Classic1;
    QAction* Modern1;
    DefaultColoursMenu* DefaultColours1;
    QAction* Paint1;
    QAction* TidyCodes1;
    QAction* About1;
    RulesBar* RulesBar1;
    MoreColoursDialog* MoreColours;

    // The keys of the menu items: the desktop's standard ones, F5 for Show, and the formatting
    // keys of IRC clients.
    struct MenuKey {
        QAction* TForm1::*action;
        QKeySequence::StandardKey standard;
        QKeySequence fallback;
        QList<QKeySequence> Keys() const;
    };
    static const QList<MenuKey>& MenuKeys();

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void New1Click();
    void Open1Click();
    void ImportAnsiArt1Click();
    void Save1Click();
    void SaveAs1Click();
    void ImportPicture1Click();
    void ExportPreview1Click();
    void PlayToChannel1Click();
    void Setup1Click();
    void Exit1Click();
    void Show1Click();
    void Paint1Click();
    void TidyCodes1Click();
    void About1Click();
    void ColorGrid1Change();
    void LivePreview1Toggled(bool on);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void BuildControls();
    void BuildMenu();
    QPushButton* MakeButton(const QString& caption, QRect geometry, const QFont& font,
                            void (TForm1::*handler)());
    // The commands that the buttons, menu items and keys run.
    void Exit();
    void ExportPreview();
    void ShowPreview();
    // The preview with every colour black on white.
    void ShowMonochromePreview();
    // Each wraps the selection in its code, or inserts the code at the caret.
    void InsertColourCode();
    void InsertTextColourCode();
    void InsertBoldCode();
    void InsertUnderlineCode();
    void ShowCharacterMap();
    void TidyCodes();
    // The swatch shows the picker's colours.
    void RecolourSwatch();
    void FileDone(const LinesLeftOut& notWritten);
    void UpdateTitle();
    void UpdateLineStatus();
    void PlaceControls();
    void RestoreWindowState();
    void StoreWindowState();
    void InsertCode(const std::string& code);
    bool FormatSelection(SelectionFormat format);
    // Wraps the selection in the style's code, or inserts the code at the caret.
    void ToggleStyle(SelectionFormat format, char code);
    void BuildModernMenu();
    void InsertIndexColours(int foreground, int background, bool withBackground);
    // Offers the Modern rules when the popup holds lines that they show otherwise, unless the
    // user dismissed the offer since the document or the last Show came.
    void OfferModernRules();
    void DefaultColoursChanged(const DefaultColours& colours);
    void ReadLineEndsAsKind();
    void ShowRulesBar(bool shown);
    void BuildLivePreview();
    void BuildDrawView();
    // Has the canvas read a long document with progress; false when the user stopped it.
    bool ReadCanvas();
    void ShowDrawView(bool shown);
    // The Draw view has the keyboard: the clipboard commands work on its cells.
    bool Drawing() const;

    // The window's size before and after it grew to make room for the rules bar.
    std::optional<std::pair<QSize, QSize>> grownForRulesBar_;
    AppState& state_;
    UserMessages& messages_;
    ::Document& document_;
    // The window's own views of the document: the title, the line meter, the live preview and
    // the commands that need text.
    std::vector<::Document::Listening> listening_;
    SecondaryWindows windows_;
    ExportCommand* exportCommand_ = nullptr;
    bool rulesBarDismissed_ = false;
    QList<QPair<QPushButton*, QRect>> buttonPlaces_;
};
