.pragma library

// Where a window of `size` that asks to stand at `at` (its top left corner) stands:
// inside `owner`, the window it belongs to, along each side where it fits there,
// else inside `screen`, moved no further than it must. Rectangles are
// {x, y, width, height} in screen coordinates; `owner` may be null.
function keepInside(at, size, owner, screen) {
    return {
        x: _along(at.x, size.width, owner ? owner.x : 0, owner ? owner.width : 0, screen.x, screen.width),
        y: _along(at.y, size.height, owner ? owner.y : 0, owner ? owner.height : 0, screen.y, screen.height)
    }
}

// The same for a window: its owner (transientParent) and its screen as they are now.
function keepWindowInside(window, at) {
    var owner = window.transientParent
    var screen = window.screen
    var screenRect = screen ? { x: screen.virtualX, y: screen.virtualY, width: screen.width, height: screen.height }
                            : { x: at.x, y: at.y, width: window.width, height: window.height }
    var ownerRect = owner ? { x: owner.x, y: owner.y, width: owner.width, height: owner.height } : null
    return keepInside(at, { width: window.width, height: window.height }, ownerRect, screenRect)
}

function _along(start, length, ownerStart, ownerLength, screenStart, screenLength) {
    // The part of the owner that is on the screen, when the window fits in it.
    var low = Math.max(ownerStart, screenStart)
    var high = Math.min(ownerStart + ownerLength, screenStart + screenLength)
    if (high - low < length) {
        low = screenStart
        high = screenStart + screenLength
    }
    return Math.max(low, Math.min(start, high - length))
}
