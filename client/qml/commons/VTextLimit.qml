import QtQuick 2.12

// The length limit of a text field (a TextInput, a TextEdit or a TextArea), the one
// every editor and the message input use. It holds back only what the user brings
// in, whatever way it comes: keys and an input method (the field has the keyboard),
// or the field's own menu, paste and drop, which the field runs through edit(), since
// its menu takes the keyboard. A text the program gives (a name or an introduction
// the server holds, longer than the limit) stays whole, and deleting from it is free.
//
// The limit keeps a record of what the field still holds of the text it was given:
// for each character, its place in the given text, or -1 for one the user brought.
// The text may be as long as the limit, or as what it keeps of the given text where
// that is longer; what the user just brought beyond that goes. What the user types,
// pastes or redoes is the user's, whatever it equals; only an undo puts given text back
// where it was, and it takes a change the limit cut back whole. An undo is known as one
// when it comes through undo(): each field hands its undo key and its menu's Undo here.
// A picture in a rich text counts as one character.
QtObject {
    id: limit

    // The field limited, and the most characters the user may bring it to (0: none).
    property Item field: null
    property int maximum: 0

    // A change of the user's went past the limit and was cut (true), or the text
    // changed otherwise (false; nothing at exactly the limit after the user's change).
    signal tooLong(bool isTooLong)

    // The field shows this text as given: whole, whatever its length, with an undo
    // history of its own: nothing it held before comes back by an undo or a redo.
    function give(text) {
        if (field === null)
            return
        _giving = true
        // Setting the text starts the history over, but a field left alone when the
        // text is the same: it is set to another one first.
        if (field.text === text)
            field.text = text === "" ? " " : ""
        field.text = text
        _giving = false
        _record = begin(_plain())
        _lengthBefore = field.length
    }

    // Runs what the field does on the user's behalf (its menu, a paste, a drop): what
    // it brings in counts as the user's, with or without the keyboard.
    function edit(action) {
        ++_acting
        try {
            return action()
        } finally {
            --_acting
        }
    }

    // Undoes the field's last change on the user's behalf (its undo key, its menu):
    // given text it brings back counts as given again. A change the limit cut goes
    // back whole, with what was cut of it, as a TextInput undoes them: a TextEdit keeps
    // the cut as a step of its own.
    function undo() {
        _step(function () {
            ++_undoing
            try {
                if (_record.cutLast && field.textDocument !== undefined) {
                    _restoring = true
                    field.undo()
                    _restoring = false
                }
                field.undo()
            } finally {
                _restoring = false
                --_undoing
            }
        })
    }

    // Redoes on the user's behalf: what comes back is the user's.
    function redo() {
        _step(function () { field.redo() })
    }

    // The undo and redo keys of the field, whose keys come here first.
    function keyPressed(event) {
        if (event.matches(StandardKey.Undo))
            undo()
        else if (event.matches(StandardKey.Redo))
            redo()
        else
            return
        event.accepted = true
    }

    // An undo or a redo, with the cut it calls for made once the field is done: a
    // TextEdit places its cursor after the step, where the text was as long as then.
    function _step(action) {
        edit(function () {
            _stepping = true
            try {
                action()
            } finally {
                _stepping = false
            }
            var cut = _pendingCut
            _pendingCut = null
            if (cut !== null)
                _cut(cut)
        })
    }

    function _cut(range) {
        _cutting = true
        field.remove(range.start, range.end)
        _cutting = false
        _lengthBefore = field.length
        tooLong(true)
    }

    // A record of a field that holds `text` as given.
    function begin(text) {
        var origin = []
        for (var i = 0; i < text.length; ++i)
            origin.push(i)
        return { given: text, text: text, origin: origin, cut: null, cutLast: false }
    }

    // The field's text is now `text`, of which the user may have brought `most`
    // characters (0: no limit); `undoing`: the change is an undo. Returns the range of
    // what the user just brought that goes ({ start, end }), or null; the record then
    // describes the text without it.
    function follow(record, text, most, undoing) {
        var was = record.text
        var origin = record.origin
        // The one place that changed: what both texts share at the start and the end.
        var shorter = Math.min(was.length, text.length)
        var head = 0
        while (head < shorter && was.charAt(head) === text.charAt(head))
            ++head
        var tail = 0
        while (tail < shorter - head && was.charAt(was.length - 1 - tail) === text.charAt(text.length - 1 - tail))
            ++tail
        var inserted = text.length - head - tail
        var lead = origin.slice(0, head)
        var trail = origin.slice(was.length - tail)
        var before = -1
        for (var b = lead.length - 1; b >= 0 && before < 0; --b)
            before = lead[b]
        var after = record.given.length
        for (var a = 0; a < trail.length && after === record.given.length; ++a) {
            if (trail[a] >= 0)
                after = trail[a]
        }
        var piece = text.substr(head, inserted)
        // What the limit cut, put back where it was, was the user's.
        var cutBack = record.cut !== null && record.cut.at === head && record.cut.text === piece
        var added = undoing && !cutBack ? _origins(record.given, before, after, piece) : _usersOwn(inserted)
        var whole = undoing && text === record.given
        var now = whole ? begin(text).origin : lead.concat(added, trail)
        var kept = 0
        for (var i = 0; i < now.length; ++i)
            kept += now[i] >= 0 ? 1 : 0
        var over = most > 0 ? text.length - Math.max(most, kept) : 0
        // Only what the user brought now goes, from the end of what came in: what was
        // there before, and given text, stay.
        var brought = 0
        for (var j = added.length - 1; j >= 0 && added[j] < 0; --j)
            ++brought
        var cut = Math.min(over, brought)
        record.cutLast = cut > 0 && !whole
        if (!record.cutLast) {
            record.text = text
            record.origin = now
            return null
        }
        var end = head + inserted
        record.text = text.substring(0, end - cut) + text.substring(end)
        record.origin = now.slice(0, end - cut).concat(now.slice(end))
        record.cut = { at: end - cut, text: text.substring(end - cut, end) }
        return { start: end - cut, end: end }
    }

    function _usersOwn(count) {
        var places = []
        for (var i = 0; i < count; ++i)
            places.push(-1)
        return places
    }

    // For each character of `piece`, put between characters that came from `before`
    // and `after` in `given` (-1 and given.length at the ends), its place in `given`,
    // or -1: given text an undo put back where it was counts as given, from either
    // side of the gap; what follows it is the user's.
    function _origins(given, before, after, piece) {
        var k = piece.length
        var places = []
        var i = 0
        if (k > 0 && after - k > before && given.substr(after - k, k) === piece) {
            for (; i < k; ++i)
                places.push(after - k + i)
            return places
        }
        for (var next = before + 1; i < k && next < after && piece.charAt(i) === given.charAt(next); ++i, ++next)
            places.push(next)
        for (; i < k; ++i)
            places.push(-1)
        return places
    }

    // The field's text as characters: a rich text's pictures are one each.
    function _plain() {
        return field.getText(0, field.length)
    }

    function _changed() {
        if (_cutting || field === null)
            return
        var text = _plain()
        if (_giving || !(field.activeFocus || _acting > 0)) {
            // Set by the program: given.
            _record = begin(text)
            if (field.length !== _lengthBefore)
                tooLong(false)
            _lengthBefore = field.length
            return
        }
        // What the limit cut, back on the way to undoing the change it was cut from.
        var cut = follow(_record, text, _restoring ? 0 : maximum, _undoing > 0)
        if (cut !== null && _stepping) {
            _pendingCut = cut
        } else if (cut !== null) {
            _cut(cut)
            return
        } else if (field.length !== _lengthBefore && !(maximum > 0 && field.length === maximum)) {
            tooLong(false)
        }
        _lengthBefore = field.length
    }

    property var _record: begin("")
    property int _lengthBefore: 0
    property int _acting: 0
    property int _undoing: 0
    property bool _restoring: false
    property bool _stepping: false
    property var _pendingCut: null
    property bool _giving: false
    property bool _cutting: false

    onFieldChanged: {
        _record = begin(field !== null ? _plain() : "")
        _lengthBefore = field !== null ? field.length : 0
    }

    property Connections _watch: Connections {
        target: limit.field

        function onTextChanged() { limit._changed() }
    }
}
