/*
 * Gives skinned windows shared lookups and set-up. Pictures are found by name with a "nothing"
 * marker for none, and a press on a control reaches the window's parameterless operation found by
 * a case-insensitive name. Help topics become local page paths. SetupWindow titles, unframes and
 * centres a window and installs a filter so a press in the caption band drags it.
 * setSkinBackground reuses one bottom-most label per window.
 */
#include "shell/skin_support.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include "program/program_state.h"
#include "shell/desktop_open.h"
#include "shell/messages.h"

namespace pellacor {

QString findPicture(const QString& windowFolder, const QString& commonFolder, const QString& name) {
  // The window folder is searched before the common one, and within each folder .gif before .jpg
  // before .bmp, so a window's own .bmp still beats a common .gif.
  for (const QString& folder : {windowFolder, commonFolder}) {
    for (const char* ext : {".gif", ".jpg", ".bmp"}) {
      QString path = joinPath(folder, name + QLatin1String(ext));
      if (QFileInfo::exists(path)) return path;
    }
  }
  return kNoPicture;
}

QString skinCommonFolder() { return joinPath(programState().SkinDir, QStringLiteral("common")); }

bool callOperation(QObject* form, const QString& name) {
  if (form == nullptr) return false;
  const QMetaObject* meta = form->metaObject();
  // From the most derived class down, so a window's own operation wins over its base's.
  for (int i = meta->methodCount() - 1; i >= 0; --i) {
    QMetaMethod m = meta->method(i);
    // Only slots, signals and Q_INVOKABLE methods are in the meta-object, and only those without
    // parameters qualify; case is ignored, so "btOk_click" also finds btok_click.
    if (m.parameterCount() == 0 && QString::fromLatin1(m.name()).compare(name, Qt::CaseInsensitive) == 0) {
      return m.invoke(form, Qt::DirectConnection);
    }
  }
  return false;
}

void dispatchTag(QObject* form, const QString& tag, const QString& caption) {
  // A tag "btHelp" calls btHelp_click; without it, the caption, or the tag when the caption is
  // empty, names what is missing.
  if (callOperation(form, tag + QStringLiteral("_click"))) return;
  showNotAvailable(caption.isEmpty() ? tag : caption, qobject_cast<QWidget*>(form));
}

QString findFileIgnoringCase(const QString& base, const QString& rel) {
  // rel is walked one segment at a time: for "Skin/Back.GIF" the first level matches "skin", then
  // the recursion looks for "back.gif" inside it.
  QString first = rel.section(QLatin1Char('/'), 0, 0);
  QString rest = rel.section(QLatin1Char('/'), 1);
  const auto entries = QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  for (const QString& e : entries) {
    if (e.compare(first, Qt::CaseInsensitive) != 0) continue;
    QString path = joinPath(base, e);
    if (rest.isEmpty()) {
      // The last segment only matches a file, so a folder of that name is passed over.
      if (QFileInfo(path).isFile()) return path;
    } else if (QString found = findFileIgnoringCase(path, rest); !found.isEmpty()) {
      return found;
    }
  }
  return {};
}

// The low byte is red: 0x0000FF gives pure red and 0xFF0000 pure blue; bits above 24 are dropped.
QColor colorFromBgr(unsigned value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

QString helpPagePath(const QString& helpFile, const QString& topic) {
  // "x.chm::htmlsrc/y.htm", ("x.chm", "y") and ("x.chm", "htmlsrc/y.htm") all name
  // help/x/htmlsrc/y.htm.
  QString file = helpFile.section(QStringLiteral("::"), 0, 0);
  QString page = helpFile.section(QStringLiteral("::"), 1);
  if (!topic.isEmpty()) {
    page = topic;
    if (!page.startsWith(QLatin1String("htmlsrc/"), Qt::CaseInsensitive)) page.prepend(QStringLiteral("htmlsrc/"));
    if (!page.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)) page += QStringLiteral(".htm");
  }
  // With neither a page after "::" nor a topic, the folder's htmlsrc/index.htm is used.
  QString base = file.endsWith(QLatin1String(".chm"), Qt::CaseInsensitive) ? file.chopped(4) : file;
  QString dir = joinPath(joinPath(programState().InstallDir, QStringLiteral("help")), base);
  return page.isEmpty() ? joinPath(dir, QStringLiteral("htmlsrc/index.htm")) : joinPath(dir, page);
}

void openHelp(const QString& helpFile, const QString& topic) {
  const QString path = helpPagePath(helpFile, topic);
  // A missing page is reported with its full path instead of being handed on.
  if (!QFileInfo::exists(path)) {
    showMessage(QStringLiteral("找不到帮助文件 ") + path, MessageKind::Warning);
    return;
  }
  openLocalPage(path);
}

void openLocalPage(const QString& path, QWidget* parent) {
  if (openWithDesktop(path)) return;
  showMessage(
      QStringLiteral("没有找到可以打开网页的浏览器。请用浏览器打开这个文件：\r\n") + QDir::toNativeSeparators(path),
      MessageKind::Information, parent);
}

namespace {

// Lets a press in the caption area move a frameless window.
class DragFilter : public QObject {
 public:
  DragFilter(QWidget* form, bool dialog) : QObject(form), form_(form), dialog_(dialog) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == form_ && e->type() == QEvent::MouseButtonPress) {
      auto* me = static_cast<QMouseEvent*>(e);
      QPoint p = me->position().toPoint();
      // Dialogs drag from the top 30 pixels except their rightmost 35; other windows drag from the
      // top 30 pixels left of x = 686.
      bool inCaption = dialog_ ? (p.y() < 30 && p.x() < form_->width() - 35) : (p.y() < 30 && p.x() < 686);
      if (me->button() == Qt::LeftButton && inCaption && form_->windowHandle() != nullptr) {
        // The press is consumed and the window system moves the window; without a native window
        // handle the press passes on.
        form_->windowHandle()->startSystemMove();
        return true;
      }
    }
    return false;
  }

 private:
  QWidget* form_;
  bool dialog_;
};

}  // namespace

void SetupWindow(QWidget* myform, bool bDialog) {
  const QString title =
      programState().WindowTitle.isEmpty() ? productTitle(programState().ProductMode) : programState().WindowTitle;
  myform->setWindowTitle(bDialog ? title + QStringLiteral("-Dialog") : title);
  myform->setWindowFlag(Qt::FramelessWindowHint, true);
  // Qt scales for the screen's density itself; pictures keep their pixel size in logical pixels.
  centreOnScreen(myform);
  myform->installEventFilter(new DragFilter(myform, bDialog));
}

void centreOnScreen(QWidget* myform) {
  // The window's own screen is preferred, then the primary screen; with neither, the window does
  // not move.
  if (QScreen* screen = myform->screen() ? myform->screen() : QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    // Halves round down: an 801-wide window on a 1920-wide area starting at x = 0 lands at x =
    // 559.
    myform->move(area.left() + (area.width() - myform->width()) / 2,
                 area.top() + (area.height() - myform->height()) / 2);
  }
}

void setSkinBackground(QWidget* myform, const QString& windowFolder, const QString& picture) {
  // Both folders passed are the window folder, so the common folder is never searched for a
  // background.
  QString path = findPicture(windowFolder, windowFolder, picture);
  auto* bg = myform->findChild<QLabel*>(QStringLiteral("piBackground"), Qt::FindDirectChildrenOnly);
  if (bg == nullptr) {
    bg = new QLabel(myform);
    bg->setObjectName(QStringLiteral("piBackground"));
    bg->setAccessibleName(myform->windowTitle());
    bg->lower();
  }
  bg->setGeometry(0, 0, myform->width(), myform->height());
  if (path != kNoPicture) {
    bg->setPixmap(QPixmap(path));
    bg->setStyleSheet(QString());
  } else {
    bg->setPixmap(QPixmap());
    // No picture in the skin: a plain panel with a caption band, the same in every window.
    bg->setStyleSheet(QStringLiteral(
        "QLabel#piBackground { background: #F3F6F9; border: 1px solid #2E5E7E; border-top: 30px solid #2E5E7E; }"));
  }
  // Lowered again on every call, so controls added since the label was made stay above it.
  bg->lower();
}
}  // namespace pellacor
