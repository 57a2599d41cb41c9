/*
 * Builds the window's page bar, the stack of pages and the bar's context menu, and keeps the bar
 * and the stack in step. Choosing a row in the bar switches the stack to the matching scroll area
 * and activates its page. Rows past the first are refused, and the bar is put back, while the
 * mayOpen callback says no. Show moves the bar, so the same check applies to it. The menu only
 * emits signals for the window to act on.
 */
#include "PageBar.h"

#include "ui/pages/SettingsPage.h"
#include "ui/widgets/Artwork.h"

#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>

namespace skyloom {

PageBar::PageBar(QWidget* window, const QList<SettingsPage*>& pages,
                 std::function<bool()> mayOpenSettingsPages)
    : QObject(window), m_bar(new QListWidget(window)), m_stack(new QStackedWidget(window)),
      m_menu(new QMenu(window)), m_mayOpen(std::move(mayOpenSettingsPages)) {
    m_bar->setObjectName(QStringLiteral("pageBar"));
    m_bar->setAccessibleName(QStringLiteral("Pages"));
    m_bar->setFixedWidth(kWidth);
    m_bar->setViewMode(QListView::IconMode);
    m_bar->setFlow(QListView::TopToBottom);
    m_bar->setWrapping(false);
    m_bar->setMovement(QListView::Static);
    m_bar->setWordWrap(true);
    m_bar->setIconSize(QSize(32, 32));
    m_bar->setSpacing(0);
    // Every item as wide as the bar, so that icon and caption stand centred in it.
    const QSize itemSize(kWidth - 2 * m_bar->frameWidth() - 4, 72);
    // With a frame of 1 px the items are 104 by 72 and the grid 104 by 76, leaving 4 px between
    // rows.
    m_bar->setGridSize(itemSize + QSize(0, 4));
    m_bar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const char* const icons[] = {"shortcuts", "wallpaper", "background", "options"};
    // Icon names and pages pair by index, so the pages must come in this order and number.
    Q_ASSERT(pages.size() == qsizetype(std::size(icons)));
    for (int i = 0; i < pages.size(); ++i) {
        auto* item = new QListWidgetItem(Artwork::Icon(Artwork::PageIcon(QLatin1String(icons[i]))),
                                         pages[i]->Caption(), m_bar);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        item->setSizeHint(itemSize);
        // Each page scrolls rather than growing the window past its smallest size when the
        // desktop's font is large.
        auto* scroll = new QScrollArea(m_stack);
        scroll->setObjectName(QStringLiteral("pageScroll%1").arg(i));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(pages[i]);
        m_stack->addWidget(scroll);
    }
    connect(m_bar, &QListWidget::currentRowChanged, this, [this](int row) {
        // The settings pages cannot be opened while the photo queue is built or the photo
        // information refreshed: what they change would meet the work half done.
        if (row > 0 && !m_mayOpen()) {
            // Blocked so that putting the row back does not run this handler again.
            const QSignalBlocker block(m_bar);
            m_bar->setCurrentRow(m_stack->currentIndex());
            return;
        }
        m_stack->setCurrentIndex(row);
        // Every stack entry is one of the scroll areas made above, so the static cast holds.
        if (auto* page = qobject_cast<SettingsPage*>(
                static_cast<QScrollArea*>(m_stack->currentWidget())->widget()))
            page->Activate();
    });
    // Row 0 passes the check whatever mayOpen says.
    m_bar->setCurrentRow(0);

    m_menu->setObjectName(QStringLiteral("pageBarMenu"));
    QAction* quickStart = m_menu->addAction(QStringLiteral("QuickStart Wizard"));
    quickStart->setObjectName(QStringLiteral("quickStartAction"));
    connect(quickStart, &QAction::triggered, this, &PageBar::quickStartChosen);
    QAction* about = m_menu->addAction(QStringLiteral("About Skyloom..."));
    about->setObjectName(QStringLiteral("aboutAction"));
    connect(about, &QAction::triggered, this, &PageBar::aboutChosen);
    m_bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_bar, &QWidget::customContextMenuRequested, this,
            [this, quickStart](const QPoint& at) {
                // With no callback set, the entry stays on.
                quickStart->setEnabled(!m_quickStartEnabled || m_quickStartEnabled());
                m_menu->popup(m_bar->mapToGlobal(at));
            });
}

int PageBar::Current() const {
    return m_stack->currentIndex();
}

void PageBar::Show(int index) {
    // Goes through the bar, so a settings page asked for while mayOpen says no is refused as a
    // click would be.
    if (m_bar->currentRow() != index)
        m_bar->setCurrentRow(index);
}

void PageBar::SetQuickStartEnabled(std::function<bool()> quickStartEnabled) {
    m_quickStartEnabled = std::move(quickStartEnabled);
}

} // namespace skyloom
