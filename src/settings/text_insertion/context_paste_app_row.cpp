#include "settings/text_insertion/context_paste_app_row.h"

#include "settings/text_insertion/quality_badge.h"
#include "settings/text_insertion/relative_date_text.h"
#include "widgets/application_icon.h"
#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"
#include "widgets/text_styles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace tavrel {

namespace {

bool hasWebsite(const ContextPasteApp& app) {
    return app.website && !app.website->isEmpty();
}

} // namespace

ContextPasteAppRow::ContextPasteAppRow(const ContextPasteApp& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_iconLabel(new QLabel(this)),
      m_name(new QLabel(nameFor(app), this)),
      m_summary(new QLabel(summary(app, QDateTime::currentDateTimeUtc()), this)),
      m_badge(new QualityBadge(app.lastQuality(), this)) {
    setObjectName(QStringLiteral("contextPasteAppRow"));
    m_iconLabel->setObjectName(QStringLiteral("appIcon"));
    m_iconLabel->setFixedSize(iconSide, iconSide);
    m_name->setObjectName(QStringLiteral("appName"));
    m_name->setTextFormat(Qt::PlainText);
    m_summary->setObjectName(QStringLiteral("appSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setFont(textStyleFont(TextStyle::caption, font()));
    m_summary->setForegroundRole(QPalette::PlaceholderText);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_iconLabel, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(m_name);
    texts->addWidget(m_summary);
    row->addLayout(texts);
    row->addStretch();
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    showIcon();
}

QString ContextPasteAppRow::name() const {
    return m_name->text();
}

QString ContextPasteAppRow::summaryText() const {
    return m_summary->text();
}

void ContextPasteAppRow::setIcon(const QImage& icon) {
    m_icon = icon;
    showIcon();
}

QString ContextPasteAppRow::nameFor(const ContextPasteApp& app) {
    return hasWebsite(app) ? *app.website : app.appName;
}

QString ContextPasteAppRow::summary(const ContextPasteApp& app, const QDateTime& now,
                                    const QLocale& locale) {
    QStringList parts;
    if (hasWebsite(app))
        parts << tr("in ") + app.appName;
    const qint64 total = app.totalPastes();
    const QString count = total == 1 ? tr("1 paste") : QString::number(total) + tr(" pastes");
    parts << (app.goodPastes == total
                  ? count
                  : QString::number(app.goodPastes) + tr(" of ") + count + tr(" fully read"));
    parts << relativeDateText(app.lastPasteAt, now, locale);
    return parts.join(QStringLiteral(" \u00B7 "));
}

void ContextPasteAppRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        showIcon();
    if (event->type() == QEvent::FontChange)
        m_summary->setFont(textStyleFont(TextStyle::caption, font()));
    QWidget::changeEvent(event);
}

void ContextPasteAppRow::showIcon() {
    if (!m_icon.isNull()) {
        m_iconLabel->setPixmap(applicationIconPixmap(m_icon, iconSide, devicePixelRatioF()));
        return;
    }
    m_iconLabel->setPixmap(Symbols::pixmap(QStringLiteral("app.dashed"),
                                           SemanticColors(palette()).secondary, iconSide,
                                           devicePixelRatioF()));
}

} // namespace tavrel
