// Modal requesters: message box, open/save file and folder. Under test (or without a real
// display) they take their answers from the queue filled by the test driver and never block.
// While one is open, the program's wait work goes on from its timer, also under the boxes Qt opens inside it.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <deque>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {
std::deque<RequesterAnswer> g_answers;
std::string g_lastTitle, g_lastText;
bool g_testMode = false;
bool g_realRequesters = false;
QPointer<QDialog> g_open;
std::function<void(QWidget*, const std::string&)> g_fileDialogDriver;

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

bool Unattended() {
  return !g_realRequesters && (g_testMode || QGuiApplication::platformName() == "offscreen");
}

// Runs the requester as exec() would, as a wait for the user: whatever the user takes time
// for in the dialog and in the boxes it opens itself, the wait work serves the station link.
// The dialog's result code.
int RunModal(QDialog& dialog) {
  bool finished = false;
  QEventLoop loop;
  QObject::connect(&dialog, &QDialog::finished, &loop, [&] {
    finished = true;
    loop.quit();
  });
  const UserWait waiting;
  dialog.setWindowModality(Qt::ApplicationModal);
  // A requester may open another (a question inside the save dialog): the outer one is the
  // open one again once the inner one is done.
  QPointer<QDialog> outer = g_open;
  g_open = &dialog;
  dialog.show();
  while (!finished) loop.exec(QEventLoop::DialogExec);
  g_open = outer;
  return dialog.result();
}

// A file requester (mode, accept mode and options as the static QFileDialog functions set
// them); the chosen path, "" when cancelled.
QString RunFileDialog(const std::string& title, const std::string& path, const QString& filters,
                      const QString& selected, QFileDialog::FileMode mode, QFileDialog::AcceptMode accept,
                      QFileDialog::Options options) {
  QFileDialog dialog(Owner(), Q(title), Q(path), filters);
  dialog.setFileMode(mode);
  dialog.setAcceptMode(accept);
  dialog.setOptions(options);
  if (!selected.isEmpty()) dialog.selectNameFilter(selected);
  if (RunModal(dialog) != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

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
}  // namespace detail

namespace {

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
  RunModal(box);
  const int r = box.standardButton(box.clickedButton());
  if (r == QMessageBox::Yes) return ResultYes;
  if (r == QMessageBox::No) return ResultNo;
  if (r == QMessageBox::Cancel) return ResultCancel;
  return kind == RequesterYesNoCancel ? ResultCancel : kind == RequesterYesNo ? ResultNo : ResultOk;
}

}  // namespace

int MessageRequester(const std::string& title, const std::string& text, int flags) {
  return Ask(Owner(), title, text, flags);
}

std::string OpenFileRequester(const std::string& title, const std::string& defaultPath,
                              const std::string& pattern, int patternIndex) {
  if (Unattended()) return Answer(0, title, pattern).path;
  QString selected;
  QString filters = Filters(pattern, patternIndex, &selected);
  return S(RunFileDialog(title, defaultPath, filters, selected, QFileDialog::ExistingFile, QFileDialog::AcceptOpen, {}));
}

namespace {

// Qt's own dialog reads text in double quotes as a list of names and asks about
// replacing the name as typed, not the one that will be written. This one takes
// the text of its name field as it stands and asks about the final name.
class SaveDialog : public QFileDialog {
 public:
  SaveDialog(QWidget* owner, const QString& title, const SaveNaming& naming)
      : QFileDialog(owner, title), naming_(naming) {
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
  }
  std::string chosen;

 protected:
  void accept() override {
    QLineEdit* field = findChild<QLineEdit*>("fileNameEdit");
    const QString typed = field ? field->text() : QString();
    if (typed.isEmpty()) return;
    const QString path = QDir(directory().absolutePath()).absoluteFilePath(typed);
    if (QFileInfo(path).isDir()) {
      setDirectory(path);
      field->clear();
      return;
    }
    std::string name = S(path);
    if (naming_.finalName) name = naming_.finalName(name);
    if (QFileInfo::exists(Q(name)) &&
        Ask(this, S(windowTitle()), naming_.replaceQuestion + "\n" + name, RequesterYesNo | RequesterWarning) !=
            ResultYes)
      return;
    chosen = name;
    QDialog::accept();
  }

 private:
  SaveNaming naming_;
};

}  // namespace

std::string SaveFileRequester(const std::string& title, const std::string& defaultPath,
                              const std::string& pattern, int patternIndex, const SaveNaming& naming) {
  RequesterAnswer typed;
  if (Unattended()) {
    RequesterAnswer a = Answer(0, title, pattern);
    if (!a.typed) return a.path.empty() || !naming.finalName ? a.path : naming.finalName(a.path);
    typed = a;
  }
  QString selected;
  const QString filters = Filters(pattern, patternIndex, &selected);
  SaveDialog dialog(Owner(), Q(title), naming);
  dialog.setNameFilters(filters.split(";;"));
  if (!selected.isEmpty()) dialog.selectNameFilter(selected);
  const QFileInfo start(Q(defaultPath));
  if (defaultPath.empty() || defaultPath.back() == '/' || start.isDir()) {
    dialog.setDirectory(Q(defaultPath));
  } else {
    dialog.setDirectory(start.absolutePath());
    dialog.selectFile(start.fileName());
  }
  if (typed.typed && g_fileDialogDriver) {
    const std::string text = typed.path;
    QTimer::singleShot(0, &dialog, [&dialog, text] { g_fileDialogDriver(&dialog, text); });
  }
  if (RunModal(dialog) != QDialog::Accepted) return "";
  return dialog.chosen;
}

std::string PathRequester(const std::string& title, const std::string& initialPath) {
  if (Unattended()) return Answer(0, title, initialPath).path;
  QString p = RunFileDialog(title, initialPath, {}, {}, QFileDialog::Directory, QFileDialog::AcceptOpen,
                            QFileDialog::ShowDirsOnly);
  if (!p.isEmpty() && !p.endsWith('/')) p += '/';
  return S(p);
}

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
