// Modal requesters: message box, open/save file and folder. Under test (or without a real
// display) they take their answers from the queue filled by the test driver and never block.
// While one is open, the program's wait work goes on from its timer, also under the boxes Qt opens inside it.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <optional>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {
std::deque<RequesterAnswer> g_answers;
std::string g_lastTitle, g_lastText;
bool g_testMode = false;
bool g_realRequesters = false;
QPointer<QDialog> g_open;
std::function<void()> g_besideRequester;
std::function<void(QWidget*, const std::string&)> g_fileDialogDriver;

int Ask(QWidget* owner, const std::string& title, const std::string& text, int flags);
QLineEdit* NameFieldOf(QFileDialog& dialog);

QWidget* Owner() {
  WindowRec* w = WindowOfWidget(QApplication::activeWindow());
  return w ? w->frame : nullptr;
}

// "Name (*.a)|*.a|Other|*.b;*.c" -> "Name (*.a);;Other (*.b *.c)".
QString Filters(const std::string& pattern, int index, QString* selected) {
  QStringList parts = Q(pattern).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i].trimmed();
    int paren = name.indexOf('(');
    if (paren > 0) name = name.left(paren).trimmed();
    out << name + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  }
  if (index >= 0 && index < out.size()) *selected = out[index];
  return out.join(";;");
}

// Return typed into the name field while its completion list has just opened, no entry of it
// chosen, means what it means without the list: take the name. Qt's list would swallow it.
class ReturnTakesTheName : public QObject {
 public:
  explicit ReturnTakesTheName(QFileDialog& dialog) : QObject(&dialog), dialog_(dialog) {}
  bool eventFilter(QObject* popup, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    auto* list = qobject_cast<QAbstractItemView*>(popup);
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !list || list->currentIndex().isValid()) return false;
    list->hide();
    static_cast<QDialog&>(dialog_).accept();
    return true;
  }

 private:
  QFileDialog& dialog_;
};

bool Unattended() {
  return !g_realRequesters && (g_testMode || QGuiApplication::platformName() == "offscreen");
}

// Runs the requester as exec() would, as a wait for the user: whatever the user takes time
// for in the dialog and in the boxes it opens itself, the wait work serves the station link.
// It blocks the window it belongs to (and the windows that one owns), not the program: what
// the other windows give is served as it comes (SetBesideRequester). The dialog's result code.
int RunModal(QDialog& dialog) {
  bool finished = false;
  QEventLoop loop;
  QObject::connect(&dialog, &QDialog::finished, &loop, [&] {
    finished = true;
    loop.quit();
  });
  const UserWait waiting;
  UserMayAct();
  dialog.setWindowModality(Qt::WindowModal);
  // A requester may open another (a question inside the save dialog): the outer one is the
  // open one again once the inner one is done.
  QPointer<QDialog> outer = g_open;
  g_open = &dialog;
  // A file requester takes the keys typed as it opens, also right after a box that just
  // closed: its name field has the focus, and keys the window system gave another window of
  // the program before the requester had the focus come to it.
  auto* files = qobject_cast<QFileDialog*>(&dialog);
  std::optional<KeysAhead> keysAhead;
  if (files) keysAhead.emplace(dialog);
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
  if (files)
    if (QLineEdit* field = NameFieldOf(*files)) {
      field->setFocus(Qt::ActiveWindowFocusReason);
      if (field->completer() && field->completer()->popup())
        field->completer()->popup()->installEventFilter(new ReturnTakesTheName(*files));
    }
  while (!finished) {
    ExecUntilQueued(loop);
    if (!finished && g_besideRequester) g_besideRequester();
  }
  g_open = outer;
  return dialog.result();
}

// The size a file requester opens at: wide enough for the name, size, type and date
// columns of its list, which Qt's own size cuts.
constexpr int kFileDialogWidth = 900, kFileDialogHeight = 520;

FileTypeWords g_typeWords;

// The file list's columns in the program's language: sizes and dates as its locale
// writes them, types in the program's words. The file system model itself writes
// them in the system's locale and the MIME database's language.
class ListInLanguage : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QLocale language = ToolkitLocale();
    const bool folder = files->isDir(source);
    if (index.column() == 1) return folder ? QString() : language.formattedDataSize(files->size(source));
    if (index.column() == 3) return language.toString(files->lastModified(source), QLocale::ShortFormat);
    const QString suffix = files->fileInfo(source).suffix();
    if (folder && !g_typeWords.folder.empty()) return Q(g_typeWords.folder);
    if (!folder && suffix.isEmpty() && !g_typeWords.file.empty()) return Q(g_typeWords.file);
    if (!folder && !suffix.isEmpty() && !g_typeWords.fileOfType.empty())
      return Q(g_typeWords.fileOfType).arg(suffix.toUpper());
    return QIdentityProxyModel::data(index, role);
  }
};

// The folder a requester starts in and the name it offers: a path naming a folder
// starts there; a file path in its folder with its name; anything else (no path, a
// folder that is gone) in the user's home, never in the process's working folder.
void StartAt(QFileDialog& dialog, const std::string& path) {
  const QFileInfo start(Q(path));
  QString folder, name;
  if (path.empty()) {
  } else if (path.back() == '/' || start.isDir()) {
    if (start.isAbsolute()) folder = start.absoluteFilePath();
  } else {
    if (start.isAbsolute()) folder = start.absolutePath();
    name = start.fileName();
  }
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  dialog.setDirectory(folder);
  if (!name.isEmpty()) dialog.selectFile(name);
}

// Qt's own file dialog (never the desktop's), sized for its columns and showing
// them in the program's language.
void Prepare(QFileDialog& dialog, const std::string& path) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new ListInLanguage(&dialog));
  dialog.resize(kFileDialogWidth, kFileDialogHeight);
  StartAt(dialog, path);
  // The list's size, type and date columns take what their texts need, the name the rest.
  for (QTreeView* list : dialog.findChildren<QTreeView*>()) {
    QHeaderView* header = list->header();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < header->count(); ++c) header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  }
}

// The field the user types a name into: the one its label ("File name:") is the buddy of.
QLineEdit* NameFieldOf(QFileDialog& dialog) {
  const QString label = dialog.labelText(QFileDialog::FileName);
  for (QLabel* l : dialog.findChildren<QLabel*>())
    if (l->text() == label)
      if (auto* field = qobject_cast<QLineEdit*>(l->buddy())) return field;
  return nullptr;
}

// Qt's own dialog reads text in double quotes as a list of names and, in a save
// dialog, asks about replacing the name as typed, not the one that will be written.
// This one takes the text of its name field as it stands, for opening and for
// saving alike, resolved against the folder it shows, and asks about the final name.
class FileDialog : public QFileDialog {
 public:
  FileDialog(QWidget* owner, const QString& title, const SaveNaming* naming)
      : QFileDialog(owner, title), naming_(naming ? *naming : SaveNaming{}), save_(naming != nullptr) {
    if (save_) {
      setOption(QFileDialog::DontConfirmOverwrite);
      setAcceptMode(QFileDialog::AcceptSave);
      setFileMode(QFileDialog::AnyFile);
    } else {
      setAcceptMode(QFileDialog::AcceptOpen);
      setFileMode(QFileDialog::ExistingFile);
    }
  }
  // The name chosen; one that Qt's own step accepted as Qt reads it.
  std::string Chosen() const {
    if (!chosen_.empty() || result() != QDialog::Accepted || selectedFiles().isEmpty()) return chosen_;
    const std::string name = S(selectedFiles().value(0));
    return save_ && naming_.finalName ? naming_.finalName(name) : name;
  }

 protected:
  void accept() override {
    QLineEdit* field = NameFieldOf(*this);
    // Where a later Qt shows its field otherwise, its own reading of the name stands in.
    QString typed = field ? field->text() : selectedFiles().value(0);
    // "~" is the user's home, as in every file chooser of the desktop.
    if (typed == "~" || typed.startsWith("~/")) typed = QDir::homePath() + typed.mid(1);
    if (typed.isEmpty()) {
      QFileDialog::accept();   // nothing typed: Qt's own step (a folder chosen_ in the list is entered)
      return;
    }
    const QString path = QDir(directory().absolutePath()).absoluteFilePath(typed);
    if (QFileInfo(path).isDir()) {
      setDirectory(path);
      if (!field) return;
      field->clear();
      // The field's completion list would stand empty over the file types.
      if (field->completer() && field->completer()->popup()) field->completer()->popup()->hide();
      return;
    }
    std::string name = S(path);
    if (save_ && naming_.finalName) name = naming_.finalName(name);
    // A folder or a FIFO under the name is neither opened nor replaced, nor is a file the
    // program would not write: said as such before any question.
    const QFileInfo target(Q(name));
    std::string why;
    if (target.exists() && !target.isFile())
      why = target.isDir() ? g_typeWords.folderInPlace : g_typeWords.notOrdinaryFile;
    else if (save_ && target.exists() && naming_.notReplaced)
      why = naming_.notReplaced(name);
    if (!why.empty()) {
      Ask(this, S(windowTitle()), name + "\n" + why, RequesterOk | RequesterWarning);
      return;
    }
    if (!save_) {
      if (!target.exists()) {
        Ask(this, S(windowTitle()),
            S(QCoreApplication::translate("QFileDialog",
                                          "%1\nFile not found.\nPlease verify the correct file name was given.")
                  .arg(path)),
            RequesterOk | RequesterWarning);
        return;
      }
      Choose(name);
      return;
    }
    if (target.exists() &&
        Ask(this, S(windowTitle()), naming_.replaceQuestion + "\n" + name, RequesterYesNo | RequesterWarning) !=
            ResultYes)
      return;
    Choose(name);
  }

 private:
  void Choose(const std::string& name) {
    chosen_ = name;
    QDialog::accept();
  }
  std::string chosen_;
  SaveNaming naming_;
  bool save_;
};

RequesterAnswer Answer(int fallback, const std::string& title, const std::string& text) {
  NoteRequester(title, text);
  RequesterAnswer a;
  if (TakeRequesterAnswer(&a)) return a;
  Log("gui: requester \"" + title + "\" answered by default (no answer queued)");
  a.result = fallback;
  return a;
}
}  // namespace

namespace detail {
bool TakeRequesterAnswer(RequesterAnswer* out) {
  if (g_answers.empty()) return false;
  *out = g_answers.front();
  g_answers.pop_front();
  return true;
}
void QueueTypedAnswer(const std::string& text) {
  g_testMode = true;
  g_answers.push_back({0, text, true});
}
void SetFileDialogDriver(std::function<void(QWidget*, const std::string&)> driver) {
  g_fileDialogDriver = std::move(driver);
}
void NoteRequester(const std::string& title, const std::string& text) {
  g_lastTitle = title;
  g_lastText = text;
}
bool TestMode() { return g_testMode; }
bool RealRequesters() { return g_realRequesters; }
QDialog* OpenRequester() { return g_open.data(); }
QLineEdit* FileNameField(QWidget* dialog) {
  auto* files = qobject_cast<QFileDialog*>(dialog);
  return files ? NameFieldOf(*files) : nullptr;
}
}  // namespace detail

namespace {

constexpr int kTitleBarRoom = 120;   // a title bar's icon, buttons and margins

int Ask(QWidget* owner, const std::string& title, const std::string& text, int flags) {
  int kind = flags & 0xF;
  if (Unattended()) {
    int fallback = kind == RequesterYesNoCancel ? ResultCancel : kind == RequesterYesNo ? ResultNo : ResultOk;
    return Answer(fallback, title, text).result;
  }
  QMessageBox box(owner);
  box.setWindowTitle(Q(title));
  QString t = Q(text);
  box.setText(t.replace("\r\n", "\n").replace('\r', '\n'));
  box.setIcon((flags & RequesterError) ? QMessageBox::Critical
              : (flags & RequesterWarning) ? QMessageBox::Warning
              : (flags & RequesterInfo) ? QMessageBox::Information : QMessageBox::NoIcon);
  if (kind == RequesterYesNo) box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  else if (kind == RequesterYesNoCancel)
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  else box.setStandardButtons(QMessageBox::Ok);
  // The box sizes itself by its text: under a short text ("name", "a folder stands in its
  // place") the title bar would elide the title. Room for the title and the bar's buttons.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const int titleWidth = QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  RunModal(box);
  const int r = box.standardButton(box.clickedButton());
  if (r == QMessageBox::Yes) return ResultYes;
  if (r == QMessageBox::No) return ResultNo;
  if (r == QMessageBox::Cancel) return ResultCancel;
  return kind == RequesterYesNoCancel ? ResultCancel : kind == RequesterYesNo ? ResultNo : ResultOk;
}

}  // namespace

void SetBesideRequester(std::function<void()> serve) { g_besideRequester = std::move(serve); }

int MessageRequester(const std::string& title, const std::string& text, int flags) {
  return Ask(Owner(), title, text, flags);
}

namespace {

// Opens a file requester for real; the test driver, when it queued a typed answer,
// types it into the name field as a user does.
std::string RunNamed(FileDialog& dialog, const std::string& path, const std::string& pattern, int patternIndex,
                     const RequesterAnswer& typed) {
  QString selected;
  const QString filters = Filters(pattern, patternIndex, &selected);
  dialog.setNameFilters(filters.split(";;"));
  if (!selected.isEmpty()) dialog.selectNameFilter(selected);
  Prepare(dialog, path);
  if (typed.typed && g_fileDialogDriver) {
    const std::string text = typed.path;
    QTimer::singleShot(0, &dialog, [&dialog, text] { g_fileDialogDriver(&dialog, text); });
  }
  if (RunModal(dialog) != QDialog::Accepted) return "";
  return dialog.Chosen();
}

}  // namespace

std::string OpenFileRequester(const std::string& title, const std::string& defaultPath,
                              const std::string& pattern, int patternIndex) {
  RequesterAnswer typed;
  if (Unattended()) {
    RequesterAnswer a = Answer(0, title, pattern);
    if (!a.typed) return a.path;
    typed = a;
  }
  FileDialog dialog(Owner(), Q(title), nullptr);
  return RunNamed(dialog, defaultPath, pattern, patternIndex, typed);
}

std::string SaveFileRequester(const std::string& title, const std::string& defaultPath,
                              const std::string& pattern, int patternIndex, const SaveNaming& naming) {
  RequesterAnswer typed;
  if (Unattended()) {
    RequesterAnswer a = Answer(0, title, pattern);
    if (!a.typed) return a.path.empty() || !naming.finalName ? a.path : naming.finalName(a.path);
    typed = a;
  }
  FileDialog dialog(Owner(), Q(title), &naming);
  return RunNamed(dialog, defaultPath, pattern, patternIndex, typed);
}

std::string PathRequester(const std::string& title, const std::string& initialPath) {
  if (Unattended()) return Answer(0, title, initialPath).path;
  QFileDialog dialog(Owner(), Q(title));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  Prepare(dialog, initialPath.empty() || initialPath.back() == '/' ? initialPath : initialPath + "/");
  if (RunModal(dialog) != QDialog::Accepted) return "";
  QString p = dialog.selectedFiles().value(0);
  if (!p.isEmpty() && !p.endsWith('/')) p += '/';
  return S(p);
}

void SetFileTypeWords(const FileTypeWords& words) { g_typeWords = words; }

namespace test {
void QueueRequesterAnswer(int result, const std::string& path) {
  g_testMode = true;
  g_answers.push_back({result, path});
}
int PendingRequesterAnswers() { return (int)g_answers.size(); }
std::string LastRequesterTitle() { return g_lastTitle; }
std::string LastRequesterText() { return g_lastText; }
void ClearRequesterAnswers() { g_answers.clear(); }
void OpenRequesters(bool real) { g_realRequesters = real; }
}  // namespace test

}  // namespace gui
