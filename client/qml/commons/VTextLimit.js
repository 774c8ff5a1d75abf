.pragma library

// The limit of an editor's field holds back only what the user types: a text given
// longer than the limit (a name or an introduction the server holds) stays whole,
// and deleting from it is free. A field keeps a record of what it still holds of
// the text it was given: for each character of its text, its place in the given
// text, or -1 for one typed or pasted. The text may be as long as the limit, or as
// what it keeps of the given text where that is longer; what was just typed beyond
// that goes. A given character put back where it was (an undo) counts as given
// again; one whose place the user replaced no longer does.

// A record of a field that holds `text` as given.
function begin(text) {
    var origin = []
    for (var i = 0; i < text.length; ++i)
        origin.push(i)
    return { given: text, text: text, origin: origin }
}

// For each character of `piece`, put between characters that came from `before` and
// `after` in `given` (-1 and given.length at the ends), its place in `given`, or -1:
// given text put back where it was (a deletion undone) counts as given, from either
// side of the gap; what follows it is typed.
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

// The field's text is now `text`, `limit` characters at most of it typed (0: no
// limit). Returns the range of what was just typed that goes ({ start, end }), or
// null; the record then describes the text without it.
function follow(record, text, limit) {
    var was = record.text
    var origin = record.origin
    // The one place that changed: what both texts share at the start and the end.
    var most = Math.min(was.length, text.length)
    var head = 0
    while (head < most && was.charAt(head) === text.charAt(head))
        ++head
    var tail = 0
    while (tail < most - head && was.charAt(was.length - 1 - tail) === text.charAt(text.length - 1 - tail))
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
    var added = _origins(record.given, before, after, text.substr(head, inserted))
    var now = lead.concat(added, trail)
    if (text === record.given)
        now = begin(text).origin
    var kept = 0
    for (var i = 0; i < now.length; ++i)
        kept += now[i] >= 0 ? 1 : 0
    var over = limit > 0 ? text.length - Math.max(limit, kept) : 0
    // Only characters typed now go, from the end of what came in: what was there
    // before, and given text, stay.
    var typed = 0
    for (var j = added.length - 1; j >= 0 && added[j] < 0; --j)
        ++typed
    var cut = Math.min(over, typed)
    if (cut <= 0 || text === record.given) {
        record.text = text
        record.origin = now
        return null
    }
    var end = head + inserted
    record.text = text.substring(0, end - cut) + text.substring(end)
    record.origin = now.slice(0, end - cut).concat(now.slice(end))
    return { start: end - cut, end: end }
}
