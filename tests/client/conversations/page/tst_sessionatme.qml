import QtQuick 2.12
import QtTest 1.12

// The "Someone @ me" jump over the real managers and the engine test double: a
// mention several screens up, among rows of unlike heights, ends wholly in view
// once the rows around it are built. A row the view reuses for another message
// keeps the last one's height until its text wraps again, a frame later: rows
// placed over such rows move once they are laid out.
Item {
    id: root

    width: 1100
    height: 720

    readonly property string me: "1000@tesmo.x"
    readonly property string group: "77@group.tesmo.x"
    readonly property string bob: "3000@tesmo.x"

    Component {
        id: spyComponent

        SignalSpy {}
    }

    Component {
        id: pageComponent

        Loader {
            anchors.fill: parent
            source: "qrc:/qml/conversations/VSessionListPage.qml"
        }
    }

    TestCase {
        name: "SessionAtMe"
        when: windowShown

        property var page: null

        function pad(n) { return n < 10 ? "0" + n : String(n) }

        function stamp(msAgo) {
            var d = new Date(Date.now() - msAgo)
            return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) + " "
                    + pad(d.getHours()) + ":" + pad(d.getMinutes()) + ":" + pad(d.getSeconds())
        }

        function q(text) { return "'" + String(text).replace(/'/g, "''") + "'" }

        // A group text; a few lines long every so often, so that rows not yet built
        // are guessed wrong. Wrapping texts (the mention stays short) are long
        // sentences of many lengths, so that a reused row's old height is wrong.
        function store(i, atflag, wraps) {
            var lines = i % 7 === 0 ? 8 : (i % 3 === 0 ? 3 : 1)
            var content = []
            if (wraps && atflag === 0)
                content.push(new Array(2 + (i * 7) % 30).join("wrapping words " + i + " "))
            else
                for (var l = 0; l < lines; ++l)
                    content.push("line " + l + " of text " + i)
            var remark = JSON.stringify({ from: { nick: "Bob" }, to: { nick: "Traders" } })
            verify(pageFixture.exec("insert into nq_message(msgtype,fromuser,fromgroup,touser,totype,content,remark,"
                                    + "sendflag,sendstate,seeflag,atflag,sendtime) values(0," + q(bob) + ","
                                    + q(group) + "," + q(group) + ",1," + q(content.join("\n")) + ","
                                    + q(remark) + ",0,1,1," + atflag + "," + q(stamp(3600000 - i * 10000)) + ")"))
            var id = pageFixture.lastId()
            verify(pageFixture.exec("insert or replace into nq_messagenew(account,msgid) values(" + q(group) + ","
                                    + id + ")"))
            return id
        }

        function init() {
            verify(pageFixture.start(me))
        }

        function rowItemOf(view, id) {
            for (var i = 0; i < sessionManager.itemCount; ++i) {
                if (sessionManager.get(i).id === id)
                    return view.itemAtIndex(i)
            }
            return null
        }

        function wholyInView(view, id) {
            var row = rowItemOf(view, id)
            return row !== null && row.y >= view.contentY - 0.5
                    && row.y + row.height <= view.contentY + view.height + 0.5
        }

        // The mention, by how many texts came after it, among texts of set lines or
        // texts that wrap to the view's width.
        function test_jumpShowsTheWholeMention_data() {
            return [
                { tag: "on the first page", after: 5, wraps: false },
                { tag: "two pages up", after: 55, wraps: false },
                { tag: "five pages up", after: 150, wraps: false },
                { tag: "on the first page, wrapping texts", after: 5, wraps: true },
                { tag: "two pages up, wrapping texts", after: 55, wraps: true },
                { tag: "five pages up, wrapping texts", after: 150, wraps: true }
            ]
        }

        // The rows the jump built or reused are laid out: a frame drawn after it.
        function settle(view) {
            waitForRendering(view)
            waitForRendering(view)
        }

        function test_jumpShowsTheWholeMention(data) {
            var total = data.after + 40
            var mention = -1
            for (var i = 0; i < total; ++i) {
                var id = store(i, i === total - 1 - data.after ? 1 : 0, data.wraps)
                if (i === total - 1 - data.after)
                    mention = id
            }
            verify(pageFixture.exec("insert into nq_group(groupid,groupname,usercount,groupstate) values("
                                    + q(group) + ",'Traders',3,0)"))
            pageFixture.loadLists()
            tryCompare(sessionListManager, "itemCount", 1)
            var holder = createTemporaryObject(pageComponent, root)
            tryCompare(holder, "status", Loader.Ready)
            page = holder.item
            page.openRow(0)
            tryCompare(page, "isCurrentAccountLoading", false, 5000)
            var view = page.messageView
            tryVerify(function () { return view.atYEnd }, 5000)
            var banner = page.atMeBanner
            tryCompare(banner, "hasAtMe", true)
            banner.hide()
            banner.gotoAtMe()
            verify(sessionManager.itemCount <= data.after + 1 + 30,
                   "whole pages up to the mention: " + sessionManager.itemCount)
            settle(view)
            tryVerify(function () { return wholyInView(view, mention) }, 5000,
                      "the mention stands wholly in view")
            // From the oldest row shown, the mention is below the view: it is
            // placed at the bottom edge, over rows not built yet.
            view.positionViewAtBeginning()
            tryVerify(function () { return !wholyInView(view, mention) }, 5000)
            banner.gotoAtMe()
            settle(view)
            tryVerify(function () { return wholyInView(view, mention) }, 5000,
                      "the mention stands wholly in view again")
        }

        // A mention far up is shown in a window around it: the view holds a few
        // pages, not every row since. Going down brings the newer rows a page at a
        // time; the jump to the end (as after sending) shows the newest rows.
        function test_farMentionShowsAWindow() {
            var total = 600
            var mention = -1
            var newest = -1
            for (var i = 0; i < total; ++i) {
                var id = store(i, i === 100 ? 1 : 0, false)
                if (i === 100)
                    mention = id
                newest = id
            }
            verify(pageFixture.exec("insert into nq_group(groupid,groupname,usercount,groupstate) values("
                                    + q(group) + ",'Traders',3,0)"))
            pageFixture.loadLists()
            tryCompare(sessionListManager, "itemCount", 1)
            var holder = createTemporaryObject(pageComponent, root)
            tryCompare(holder, "status", Loader.Ready)
            page = holder.item
            page.openRow(0)
            tryCompare(page, "isCurrentAccountLoading", false, 5000)
            var view = page.messageView
            var banner = page.atMeBanner
            tryCompare(banner, "hasAtMe", true)
            banner.hide()
            banner.gotoAtMe()
            verify(sessionManager.itemCount <= 60, "a window around the mention: " + sessionManager.itemCount)
            verify(!sessionManager.holdsNewest)
            settle(view)
            tryVerify(function () { return wholyInView(view, mention) }, 5000, "the mention stands in view")
            var before = sessionManager.itemCount
            view.positionViewAtEnd()
            tryVerify(function () { return sessionManager.itemCount > before }, 5000, "newer rows came in")
            verify(sessionManager.itemCount <= before + 30)
            page.positionViewAtEnd()
            verify(sessionManager.holdsNewest)
            compare(sessionManager.get(sessionManager.itemCount - 1).id, newest)
            tryVerify(function () { return view.atYEnd }, 5000)
        }

        // A one-line group text; its id.
        function storeLine(i, atflag) {
            var remark = JSON.stringify({ from: { nick: "Bob" }, to: { nick: "Traders" } })
            verify(pageFixture.exec("insert into nq_message(msgtype,fromuser,fromgroup,touser,totype,content,remark,"
                                    + "sendflag,sendstate,seeflag,atflag,sendtime) values(0," + q(bob) + ","
                                    + q(group) + "," + q(group) + ",1," + q("text " + i) + "," + q(remark)
                                    + ",0,1,1," + atflag + "," + q(stamp(3600000 - i * 10000)) + ")"))
            var id = pageFixture.lastId()
            verify(pageFixture.exec("insert or replace into nq_messagenew(account,msgid) values(" + q(group) + ","
                                    + id + ")"))
            return id
        }

        function findByName(item, name) {
            if (item.objectName === name)
                return item
            var kids = item.children || []
            for (var i = 0; i < kids.length; ++i) {
                var found = findByName(kids[i], name)
                if (found)
                    return found
            }
            return null
        }

        // The banner shows only for a mention out of view, its arrow pointing where
        // the mention is, and goes once the mention comes into view. "after": texts
        // stored after the mention; "live": the mention arrives while the user reads
        // the oldest rows; "elsewhere": a mention in another group arrives while the
        // banner waits, and the open group's mention stays the banner's.
        function test_bannerPointsToTheMention_data() {
            return [
                { tag: "in view at the end", after: 1, live: false, shows: false },
                { tag: "above the view", after: 12, live: false, shows: true, below: false },
                { tag: "above the rows loaded", after: 40, live: false, shows: true, below: false },
                { tag: "below the view", after: 0, live: true, shows: true, below: true },
                { tag: "above the view, a mention elsewhere", after: 12, live: false, shows: true,
                  below: false, elsewhere: true }
            ]
        }

        // A mention in another group, stored and told as the engine does.
        function mentionElsewhere() {
            var other = "78@group.tesmo.x"
            var remark = JSON.stringify({ from: { nick: "Bob" }, to: { nick: "Others" } })
            verify(pageFixture.exec("insert into nq_message(msgtype,fromuser,fromgroup,touser,totype,content,remark,"
                                    + "sendflag,sendstate,seeflag,atflag,sendtime) values(0," + q(bob) + ","
                                    + q(other) + "," + q(other) + ",1,'@Me',"  + q(remark) + ",0,1,0,1,"
                                    + q(stamp(0)) + ")"))
            var id = pageFixture.lastId()
            pageFixture.raise(100008, 0, 0, JSON.stringify({
                id: id, fromuser: bob, touser: other, fromgroup: other, totype: 1, msgtype: 0,
                content: "@Me", sendflag: 0, atflag: 1, sendtime: stamp(0), remark: remark }))
            tryCompare(sessionListManager, "itemCount", 2)
        }

        function test_bannerPointsToTheMention(data) {
            var mention = -1
            var total = data.live ? 40 : data.after + 20
            for (var i = 0; i < total; ++i) {
                var id = storeLine(i, !data.live && i === total - 1 - data.after ? 1 : 0)
                if (!data.live && i === total - 1 - data.after)
                    mention = id
            }
            verify(pageFixture.exec("insert into nq_group(groupid,groupname,usercount,groupstate) values("
                                    + q(group) + ",'Traders',3,0)"))
            pageFixture.loadLists()
            tryCompare(sessionListManager, "itemCount", 1)
            var holder = createTemporaryObject(pageComponent, root)
            tryCompare(holder, "status", Loader.Ready)
            page = holder.item
            var banner = page.atMeBanner
            var arrow = findByName(banner, "atMeArrow")
            verify(arrow !== null)
            var shown = createTemporaryObject(spyComponent, root, { target: banner, signalName: "hasAtMeChanged" })
            // Opened from a row that shows its mark: the stored flags go as it opens.
            if (data.elsewhere)
                tryVerify(function () { return sessionListManager.get(0).atflag > 0 }, 5000)
            page.openRow(0)
            if (data.elsewhere)
                compare(pageFixture.count("atflag>0 and touser=" + q(group)), 0)
            tryCompare(page, "isCurrentAccountLoading", false, 5000)
            var view = page.messageView
            tryVerify(function () { return view.atYEnd }, 5000)
            if (data.live) {
                // Reading the oldest rows when the mention comes in at the end.
                view.positionViewAtBeginning()
                tryVerify(function () { return !view.atYEnd && !view.moving }, 5000)
                wait(100)
                mention = storeLine(total, 1)
                pageFixture.raise(100008, 0, 0, JSON.stringify({
                    id: mention, fromuser: bob, touser: group, fromgroup: group, totype: 1, msgtype: 0,
                    content: "text " + total, sendflag: 0, atflag: 1, sendtime: stamp(0),
                    remark: JSON.stringify({ from: { nick: "Bob" } }) }))
                tryVerify(function () { return rowItemOf(view, mention) !== null || sessionManager.itemCount > 0
                                        && sessionManager.get(sessionManager.itemCount - 1).id === mention }, 5000)
            }
            if (!data.shows) {
                wait(500)
                compare(shown.count, 0, "the banner never came up")
                verify(!banner.hasAtMe)
                return
            }
            tryCompare(banner, "hasAtMe", true, 5000)
            compare(banner.below, data.below)
            compare(arrow.rotation, data.below ? 180 : 0)
            verify(!wholyInView(view, mention))
            if (data.elsewhere) {
                mentionElsewhere()
                // The user scrolls a little, the mention still out of view.
                view.contentY -= 4
                wait(100)
                verify(banner.hasAtMe, "the banner stays")
                compare(banner.below, data.below)
                verify(!wholyInView(view, mention))
            }
            // The user scrolls to the mention (paging up to it when it is older than
            // the rows loaded): the banner stays until it comes into view, then goes
            // and stays gone.
            var rowOfMention = function () {
                for (var r = 0; r < sessionManager.itemCount; ++r) {
                    if (sessionManager.get(r).id === mention)
                        return r
                }
                return -1
            }
            for (var guard = 0; guard < 5 && rowOfMention() < 0; ++guard) {
                var before = sessionManager.itemCount
                view.positionViewAtBeginning()
                tryVerify(function () { return sessionManager.itemCount > before }, 5000)
                wait(100)
                verify(banner.hasAtMe || wholyInView(view, mention), "still out of view")
            }
            var row = rowOfMention()
            verify(row >= 0, "the mention is among the rows")
            view.positionViewAtIndex(row, ListView.Center)
            tryCompare(banner, "hasAtMe", false, 5000)
            view.positionViewAtBeginning()
            wait(300)
            verify(!banner.hasAtMe)
        }
    }
}
