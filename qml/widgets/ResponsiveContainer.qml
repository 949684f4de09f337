import QtQuick
import Zeroziz

// Holds one item. On tablet and desktop window widths the item is centred and
// at most `maxWidth` wide; on phone widths it takes the container's width.
// The container is as tall as the item wants to be.
Item {
    id: container

    default property Item content
    property real maxWidth: ResponsiveLayout.contentMaxWidth
    // The width the breakpoints are taken from: the window's.
    property real referenceWidth: Window.width
    readonly property bool limited: !ResponsiveLayout.isPhone(referenceWidth)

    implicitWidth: content ? content.implicitWidth : 0
    implicitHeight: content ? content.implicitHeight : 0

    onContentChanged: {
        if (content)
            content.parent = container
    }

    Binding {
        when: container.content !== null
        target: container.content
        property: "width"
        value: container.limited ? Math.min(container.width, container.maxWidth) : container.width
    }
    Binding {
        when: container.content !== null
        target: container.content
        property: "x"
        value: container.content ? (container.width - container.content.width) / 2 : 0
    }
    Binding {
        when: container.content !== null
        target: container.content
        property: "height"
        value: container.height
    }
}
