/*
 * Exposes the toolbar's width rules to QML as a two-way exchange: QML writes the measured widths
 * into properties, and reads back what to show and how wide the column and search box become.
 * Every written width shares one change signal with every derived value, so a change to any of
 * them makes bindings on all the results evaluate again. Nothing derived is stored, so the widths
 * may be set in any order, and results read in between reflect the widths set so far.
 */
#pragma once

#include "page_layout.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// The toolbar's layout for QML: the toolbar sets the widths its controls ask for and binds their
// places and visibility to what follows, and its gaps and margins to the fixed measures.
class ToolbarLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal windowWidth MEMBER m_windowWidth NOTIFY measuresChanged)
    Q_PROPERTY(qreal iconWidth MEMBER m_iconWidth NOTIFY measuresChanged)
    Q_PROPERTY(qreal bannerWidth MEMBER m_bannerWidth NOTIFY measuresChanged)
    Q_PROPERTY(qreal wordmarkWidth MEMBER m_wordmarkWidth NOTIFY measuresChanged)
    Q_PROPERTY(qreal labelledCommandsWidth MEMBER m_labelledCommandsWidth NOTIFY measuresChanged)
    Q_PROPERTY(qreal findCompactWidth MEMBER m_findCompactWidth NOTIFY measuresChanged)
    Q_PROPERTY(qreal addFolderCompactWidth MEMBER m_addFolderCompactWidth NOTIFY measuresChanged)
    Q_PROPERTY(qreal rescanWidth MEMBER m_rescanWidth NOTIFY measuresChanged)
    Q_PROPERTY(qreal settingsWidth MEMBER m_settingsWidth NOTIFY measuresChanged)

    Q_PROPERTY(bool showsBanner READ showsBanner NOTIFY measuresChanged)
    Q_PROPERTY(bool showsWordmark READ showsWordmark NOTIFY measuresChanged)
    Q_PROPERTY(bool showsLabelledCommands READ showsLabelledCommands NOTIFY measuresChanged)
    Q_PROPERTY(qreal columnWidth READ columnWidth NOTIFY measuresChanged)
    Q_PROPERTY(qreal searchWidth READ searchWidth NOTIFY measuresChanged)

    Q_PROPERTY(qreal leftMargin READ leftMargin CONSTANT)
    Q_PROPERTY(qreal rightMargin READ rightMargin CONSTANT)
    Q_PROPERTY(qreal verticalMargin READ verticalMargin CONSTANT)
    Q_PROPERTY(qreal iconHeight READ iconHeight CONSTANT)
    Q_PROPERTY(qreal iconGap READ iconGap CONSTANT)
    Q_PROPERTY(qreal bannerGap READ bannerGap CONSTANT)
    Q_PROPERTY(qreal bannerHeight READ bannerHeight CONSTANT)
    Q_PROPERTY(qreal wordmarkHeight READ wordmarkHeight CONSTANT)
    Q_PROPERTY(qreal wordmarkGap READ wordmarkGap CONSTANT)
    Q_PROPERTY(qreal compactCommandGap READ compactCommandGap CONSTANT)
    Q_PROPERTY(qreal labelledCommandGap READ labelledCommandGap CONSTANT)
    Q_PROPERTY(qreal commandsGap READ commandsGap CONSTANT)
    Q_PROPERTY(qreal rowGap READ rowGap CONSTANT)
    Q_PROPERTY(qreal viewColumnGap READ viewColumnGap CONSTANT)
    Q_PROPERTY(qreal viewLineGap READ viewLineGap CONSTANT)

public:
    explicit ToolbarLayout(QObject *parent = nullptr);

    // Each of these five getters runs the whole calculation and picks one field, so they agree
    // with one another as long as no width changes between the reads.
    bool showsBanner() const { return places().banner; }
    bool showsWordmark() const { return places().wordmark; }
    bool showsLabelledCommands() const { return places().labelledCommands; }
    qreal columnWidth() const { return places().columnWidth; }
    qreal searchWidth() const { return places().searchWidth; }

    // The library_page::toolbar qualification is needed in these getters: a bare leftMargin would
    // name the member function itself. toolbarPlaces subtracts the same horizontal margins and
    // gaps, so a toolbar laid out with other values would no longer match the computed widths.
    static qreal leftMargin() { return library_page::toolbar::leftMargin; }
    static qreal rightMargin() { return library_page::toolbar::rightMargin; }
    static qreal verticalMargin() { return library_page::toolbar::verticalMargin; }
    static qreal iconHeight() { return library_page::toolbar::iconHeight; }
    static qreal iconGap() { return library_page::toolbar::iconGap; }
    static qreal bannerGap() { return library_page::toolbar::bannerGap; }
    static qreal bannerHeight() { return library_page::toolbar::bannerHeight; }
    static qreal wordmarkHeight() { return library_page::toolbar::wordmarkHeight; }
    static qreal wordmarkGap() { return library_page::toolbar::wordmarkGap; }
    static qreal compactCommandGap() { return library_page::toolbar::compactCommandGap; }
    // toolbarPlaces does not add this gap: it takes labelledCommandsWidth as one total, so that
    // width has to include the gap already.
    static qreal labelledCommandGap() { return library_page::toolbar::labelledCommandGap; }
    static qreal commandsGap() { return library_page::toolbar::commandsGap; }
    // The toolbar's own gap of 10, not the poster wall's library_page::rowGap of 18.
    static qreal rowGap() { return library_page::toolbar::rowGap; }
    static qreal viewColumnGap() { return library_page::toolbar::viewColumnGap; }
    static qreal viewLineGap() { return library_page::toolbar::viewLineGap; }

signals:
    // The setters that moc generates for the MEMBER properties emit this when a value really
    // changes. C++ code that assigns a field directly has to emit it itself, or QML keeps the old
    // layout.
    void measuresChanged();

private:
    // Worked out at each read: QML hears a change before any connection made here could.
    library_page::ToolbarPlaces places() const;

    // Until QML sets them, the zero widths give a valid, empty layout: the column works out as 0 -
    // 20 - 12 - 16 = -48 and is clamped to 0, the search box likewise, and all three flags are
    // false.
    qreal m_windowWidth = 0;
    qreal m_iconWidth = 0;
    qreal m_bannerWidth = 0;
    qreal m_wordmarkWidth = 0;
    qreal m_labelledCommandsWidth = 0;
    qreal m_findCompactWidth = 0;
    qreal m_addFolderCompactWidth = 0;
    qreal m_rescanWidth = 0;
    qreal m_settingsWidth = 0;
};

} // namespace vidarium
