#pragma once

#include <QObject>

#include <functional>

class QListWidget;
class QMenu;
class QStackedWidget;
class QWidget;

namespace skyloom {

class SettingsPage;

// The main window's page switching: the bar on the left with each page's icon above its
// caption, the stack of pages beside it (each page in a scroll area of its own) and the bar's
// context menu, which holds the entries Linux windows have no system menu for.
class PageBar final : public QObject {
    Q_OBJECT
public:
    static constexpr int kWidth = 110;

    // mayOpenSettingsPages says whether a page other than the first may be opened now.
    PageBar(QWidget* window, const QList<SettingsPage*>& pages,
            std::function<bool()> mayOpenSettingsPages);

    QListWidget* Bar() const { return m_bar; }
    QStackedWidget* Stack() const { return m_stack; }
    int Current() const;
    void Show(int index);
    // The context menu's QuickStart entry, on only while quickStartEnabled says so.
    void SetQuickStartEnabled(std::function<bool()> quickStartEnabled);

signals:
    void quickStartChosen();
    void aboutChosen();

private:
    QListWidget* m_bar;
    QStackedWidget* m_stack;
    QMenu* m_menu;
    std::function<bool()> m_mayOpen;
    std::function<bool()> m_quickStartEnabled;
};

} // namespace skyloom
