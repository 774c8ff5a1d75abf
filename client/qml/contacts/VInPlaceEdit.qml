import QtQuick 2.12
import QtQuick.Window 2.12

// An edit in place of the group settings (the name, the introduction, the own
// nickname) and the one rule that ends it: the user's act alone. Return ends it, as
// does a click elsewhere in its panel, which takes the keyboard from the field;
// Escape cancels it, and so does the keyboard going anywhere outside the panel (the
// user left it: nothing is sent). The field's own menu taking the keyboard, the
// window losing it (a window of its own in front) or an alert over it end nothing:
// the edit stays open with what it holds. Each edit starts with no history of its
// own: nothing typed in an earlier one (another group's) comes back by an undo.
// The field gives this item its Return and Escape, and offers giveText(text) (the
// text shown whole, as given) and holdsKeyboard(item) (the field or its own menu).
Item {
    id: edit

    property Item field: null
    // What holds the edit (the settings drawer); null: the whole window.
    property Item panel: null
    // What the field was opened with.
    property string openedWith: ""
    readonly property bool editing: _editing
    property bool _editing: false

    // The user ended the edit; what the field holds then.
    signal finished(string text)
    // Return ended it (after finished), or Escape cancelled it: the keyboard goes
    // back to what holds the edit.
    signal endedByKey()

    function begin(text) {
        openedWith = text
        // A field forgets its history when given a text other than the one it holds.
        field.giveText(field.text === "\u0000" ? "" : "\u0000")
        field.giveText(text)
        _editing = true
        field.forceActiveFocus()
        field.selectAll()
    }

    function finish() {
        if (!_editing)
            return
        _editing = false
        finished(field.text)
    }

    // Ends the edit with nothing taken from it.
    function cancel() {
        _editing = false
    }

    function returnPressed() {
        if (!_editing)
            return
        finish()
        endedByKey()
    }

    function escapePressed() {
        if (!_editing)
            return
        cancel()
        endedByKey()
    }

    // Whether the field, or its own menu, has the keyboard of the window.
    function holdsKeyboard(item) {
        return _editing && item !== null && field.holdsKeyboard(item)
    }

    function _inPanel(item) {
        if (panel === null)
            return true
        for (var up = item; up; up = up.parent) {
            if (up === panel)
                return true
        }
        return false
    }

    Connections {
        target: edit.field

        // The keyboard went to something else in this window: a click elsewhere in the
        // panel ends the edit, anything outside it cancels the edit. A window without a
        // focused item lost the keyboard to another window.
        function onActiveFocusChanged() {
            if (!edit._editing || edit.field.activeFocus)
                return
            var holder = edit.Window.activeFocusItem
            if (holder === null || edit.field.holdsKeyboard(holder) || vGlobal.alertMessageShowing)
                return
            if (edit._inPanel(holder))
                edit.finish()
            else
                edit.cancel()
        }
    }
}
