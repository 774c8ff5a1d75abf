.pragma library

// The limit of an editor's field holds back only what the user types: a text given
// longer than the limit (a name or an introduction the server holds) stays whole,
// and deleting from it is free. From a change that made the text `length` long,
// `before` long until then, the range just typed that goes (before the cursor), or
// null when all of it may stay.
function surplus(before, length, limit, cursor) {
    if (limit <= 0)
        return null
    var allowed = Math.max(limit, before)
    if (length <= allowed)
        return null
    var extra = length - allowed
    var start = Math.max(0, cursor - extra)
    return { start: start, end: start + extra }
}
