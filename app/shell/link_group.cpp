/*
 * Gives a window's SkinLink labels their colours and hover look, and turns a press into an action
 * chosen by the label's tag. AddLinkLabels must come first: it records the window and its links
 * and wires each link's enter, leave, press and release signals to the methods here. Those methods
 * track the one hovered link in current_. Init and EnableLabel repaint through paint, so a change
 * of colours or of enabled state shows at once.
 */
#include "shell/link_group.h"

#include <QDesktopServices>
#include <QUrl>

#include "program/program_state.h"
#include "shell/messages.h"
#include "shell/skin_support.h"

namespace pellacor {

void CLinkGroup::AddLinkLabels(QWidget* myform) {
  form_ = myform;
  links_.clear();
  for (SkinLink* link : myform->findChildren<SkinLink*>()) {
    links_ << link;
    QObject::connect(link, &SkinLink::entered, [this, link] { ButtonEnter(link); });
    QObject::connect(link, &SkinLink::left, [this, link] {
      // Leaving a link that is not the current one changes nothing, so a late leave after entering
      // another link cannot clear the new hover.
      if (current_ == link) ClearCurLink();
    });
    QObject::connect(link, &SkinLink::pressed, [this, link] { ButtonDown(link); });
    QObject::connect(link, &SkinLink::released, [this, link] { ButtonUp(link); });
    paint(link, false);
  }
}

void CLinkGroup::Init(QColor nActiveColor, QColor nDisabledColor, QColor nOriginalColor, int nStyle) {
  active_ = nActiveColor;
  disabled_ = nDisabledColor;
  original_ = nOriginalColor;
  style_ = nStyle;
  for (const auto& l : links_)
    if (l) paint(l, false);
}

void CLinkGroup::paint(SkinLink* link, bool hover) {
  // Style 0 underlines on hover and keeps the original colour; style 1 shows the active colour
  // without underline; a disabled link always takes the disabled colour, hover or not.
  QColor c = !link->isEnabled() ? disabled_ : (hover && style_ == 1 ? active_ : original_);
  QString underline = hover && style_ == 0 ? QStringLiteral("underline") : QStringLiteral("none");
  link->setStyleSheet(QStringLiteral("color:%1; text-decoration:%2;").arg(c.name(), underline));
}

void CLinkGroup::ButtonEnter(SkinLink* link) {
  // Re-entering the current link is ignored; otherwise the old one is repainted normal first, so
  // at most one link looks hovered.
  if (current_ == link) return;
  ClearCurLink();
  current_ = link;
  if (link->isEnabled()) paint(link, true);
}

void CLinkGroup::ButtonDown(SkinLink* link) {
  const QString tag = link->tag();
  QWidget* form = form_;
  // The tag's prefix picks the action and the rest is its argument: "help-intro" opens topic
  // "intro" of the file set by InitLabelHelpFile. A tag with no known prefix does nothing.
  if (tag.startsWith(QLatin1String("web-"))) {
    QUrl url(tag.mid(4));
    // Only web addresses leave through the system browser.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) QDesktopServices::openUrl(url);
  } else if (tag.startsWith(QLatin1String("help-"))) {
    openHelp(helpFile_, tag.mid(5));
  } else if (tag.startsWith(QLatin1String("mail-"))) {
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    // The rest of the tag becomes the mailto address as it stands.
    mail.setPath(tag.mid(5));
    QDesktopServices::openUrl(mail);
  } else if (tag.startsWith(QLatin1String("sub-"))) {
    dispatchTag(form, tag.mid(4), link->text());
  }
}

void CLinkGroup::ButtonUp(SkinLink* link) {
  if (link) paint(link, false);
  if (current_ == link) current_ = nullptr;
}

void CLinkGroup::ClearCurLink() {
  if (current_) paint(current_, false);
  current_ = nullptr;
}

void CLinkGroup::ShowLabel(const QString& szTag) {
  if (SkinLink* l = GetLabel(szTag)) l->show();
}
void CLinkGroup::HideLabel(const QString& szTag) {
  if (SkinLink* l = GetLabel(szTag)) l->hide();
}
void CLinkGroup::EnableLabel(const QString& szTag, bool bEnabled) {
  if (SkinLink* l = GetLabel(szTag)) {
    l->setEnabled(bEnabled);
    // Repainted normal so the colour matches the new enabled state.
    paint(l, false);
  }
}
SkinLink* CLinkGroup::GetLabel(const QString& szTag) const {
  // Links deleted since AddLinkLabels are null in their QPointer and skipped; the first match
  // wins.
  for (const auto& l : links_)
    if (l && l->tag() == szTag) return l;
  return nullptr;
}

}  // namespace pellacor
