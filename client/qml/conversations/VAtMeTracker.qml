import QtQuick 2.12

// When the "@ me" banner of the open conversation comes up and where it points. It
// comes up for a mention in the open conversation: one its row carried when it was
// opened (opening clears the row's mark) or one arriving while it is open. It shows
// while the mention is out of view, pointing where it is, and goes for good once the
// mention came into view or was jumped to.
Item {
    id: tracker

    // The banner (VAlertSomeoneAtMe); the chat column, which says where the mention
    // stands; the open conversation's list row (its at-flag) and whether it is loading.
    property var banner: null
    property Item column: null
    property var openRow: null
    property bool loading: false
    property string openAccount: ""

    // The banner waits for a mention to place.
    property bool waiting: false
    // The row of the conversation being opened carried a mention.
    property bool _pending: false
    // The banner was placed for a stored mention of the open conversation.
    property bool _placed: false

    // A conversation is being opened: whether its row carries a mention.
    function opening(mentioned) {
        _pending = mentioned
    }

    // The conversation opened: nothing of the last one's banner is left.
    function reset() {
        waiting = false
        _placed = false
        if (banner)
            banner.hide()
    }

    // The view went to the mention: the banner waits no more.
    function jumped() {
        waiting = false
    }

    function showWhenMentioned() {
        var row = openRow
        var mentioned = _pending || (row !== null && row.account === openAccount && row.atflag > 0)
        _pending = false
        if (mentioned)
            waiting = true
        // Once the rows just changed are laid out (a mention told while the
        // conversation was loading is placed when it has loaded).
        if (waiting)
            Qt.callLater(place)
    }

    function place() {
        if (!waiting || !banner || loading || !column)
            return
        var place = column.atMePlace()
        // A mark with no stored mention to follow: the jump looks among the older rows.
        // A mention placed before and no longer found leaves nothing to point at.
        if (place === null) {
            waiting = false
            if (_placed)
                banner.hide()
            else
                banner.show(-1, false)
            return
        }
        _placed = true
        // The view follows the newest rows: a mention among them comes into view.
        if (place === 0 || (place === 1 && sessionManager.showsNewest && !banner.hasAtMe)) {
            if (place === 0) {
                waiting = false
                banner.hide()
            }
            return
        }
        banner.show(-1, place === 1)
    }

    Connections {
        target: tracker.openRow
        ignoreUnknownSignals: true
        function onAtflagChanged() { tracker.showWhenMentioned() }
    }
}
