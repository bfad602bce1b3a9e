/*
 * Gives QML a fixed set of text styles, each a small value made afresh on every read. A binding
 * such as Type.bodyMedium.font calls the static getter for the role, and font() then builds the
 * QFont from its numbers and the application's font. The line height is not part of that QFont, so
 * a Text has to set it separately. Since the properties are CONSTANT, bindings do not react when
 * the application's font changes later.
 */
#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// One role of the Material 3 type scale, in pixels: `font` carries size, weight and tracking in
// the platform's default family; lineHeight goes to a Text's lineHeight with Text.FixedHeight.
class TypeRole {
    Q_GADGET
    QML_VALUE_TYPE(typeRole)
    Q_PROPERTY(int size MEMBER size CONSTANT)
    Q_PROPERTY(int weight MEMBER weight CONSTANT)
    Q_PROPERTY(int lineHeight MEMBER lineHeight CONSTANT)
    Q_PROPERTY(qreal tracking MEMBER tracking CONSTANT)
    Q_PROPERTY(QFont font READ font CONSTANT)

public:
    // The getters of TypeScale fill these members by position, as size, weight, line height and
    // tracking, so reordering them would give roles wrong values. A default role matches
    // bodyMedium() except that it has no tracking.
    int size = 14;
    int weight = QFont::Normal;
    int lineHeight = 20;
    // Extra pixels between letters; a negative value draws them closer together.
    qreal tracking = 0;

    QFont font() const;
};

// The Material 3 type scale as QML's `Type` singleton: `font: Type.bodyMedium.font`.
class TypeScale final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Type)
    QML_SINGLETON
    Q_PROPERTY(vidarium::TypeRole displayLarge READ displayLarge CONSTANT)
    Q_PROPERTY(vidarium::TypeRole displayMedium READ displayMedium CONSTANT)
    Q_PROPERTY(vidarium::TypeRole displaySmall READ displaySmall CONSTANT)
    Q_PROPERTY(vidarium::TypeRole headlineLarge READ headlineLarge CONSTANT)
    Q_PROPERTY(vidarium::TypeRole headlineMedium READ headlineMedium CONSTANT)
    Q_PROPERTY(vidarium::TypeRole headlineSmall READ headlineSmall CONSTANT)
    Q_PROPERTY(vidarium::TypeRole titleLarge READ titleLarge CONSTANT)
    Q_PROPERTY(vidarium::TypeRole titleMedium READ titleMedium CONSTANT)
    Q_PROPERTY(vidarium::TypeRole titleSmall READ titleSmall CONSTANT)
    Q_PROPERTY(vidarium::TypeRole bodyLarge READ bodyLarge CONSTANT)
    Q_PROPERTY(vidarium::TypeRole bodyMedium READ bodyMedium CONSTANT)
    Q_PROPERTY(vidarium::TypeRole bodySmall READ bodySmall CONSTANT)
    Q_PROPERTY(vidarium::TypeRole labelLarge READ labelLarge CONSTANT)
    Q_PROPERTY(vidarium::TypeRole labelMedium READ labelMedium CONSTANT)
    Q_PROPERTY(vidarium::TypeRole labelSmall READ labelSmall CONSTANT)

public:
    using QObject::QObject;

    // The one role with negative tracking: 57 pixel letters on a 64 pixel line.
    static TypeRole displayLarge() { return {57, QFont::Normal, 64, -0.25}; }
    static TypeRole displayMedium() { return {45, QFont::Normal, 52, 0}; }
    static TypeRole displaySmall() { return {36, QFont::Normal, 44, 0}; }
    static TypeRole headlineLarge() { return {32, QFont::Normal, 40, 0}; }
    static TypeRole headlineMedium() { return {28, QFont::Normal, 36, 0}; }
    static TypeRole headlineSmall() { return {24, QFont::Normal, 32, 0}; }
    static TypeRole titleLarge() { return {22, QFont::Normal, 28, 0}; }
    // Shares size and line height with bodyLarge(), and differs by its heavier weight and smaller
    // tracking.
    static TypeRole titleMedium() { return {16, QFont::Medium, 24, 0.15}; }
    static TypeRole titleSmall() { return {14, QFont::Medium, 20, 0.1}; }
    static TypeRole bodyLarge() { return {16, QFont::Normal, 24, 0.5}; }
    static TypeRole bodyMedium() { return {14, QFont::Normal, 20, 0.25}; }
    static TypeRole bodySmall() { return {12, QFont::Normal, 16, 0.4}; }
    // Has the same numbers as titleSmall(), but the two can be changed independently.
    static TypeRole labelLarge() { return {14, QFont::Medium, 20, 0.1}; }
    static TypeRole labelMedium() { return {12, QFont::Medium, 16, 0.5}; }
    static TypeRole labelSmall() { return {11, QFont::Medium, 16, 0.5}; }
};

} // namespace vidarium
