import QtQuick 2.12
import QtTest 1.12
import VTranslator 1.0

// The settings popup's "Version" entry shows the program's version and opens the
// maker's web site in the system's browser; a deployment on a server of its own
// (run again with TESMO_SERVER, see the CMake list) names no such site and says so.
Item {
    id: root

    function findChild(item, name) {
        if (item.objectName === name)
            return item
        var kids = item.children || []
        for (var i = 0; i < kids.length; ++i) {
            var found = findChild(kids[i], name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "VersionEntry"
        when: windowShown

        property var popup: null

        function init() {
            vTranslator.setCurrentLanguage(VLanguage.EN_US)
            var component = Qt.createComponent("qrc:/qml/popups/VSettingsPopupWindow.qml")
            compare(component.status, Component.Ready, component.errorString())
            popup = component.createObject(null, { closeOnActiveLost: false })
            popup.show()
            tryVerify(function() { return popup.contentItem.height === popup.height })
            urlFixture.clear()
        }

        function cleanup() {
            popup.destroy()
            popup = null
        }

        function test_versionIsTheProgramsOwn() {
            var shown = findChild(popup.contentItem, "versionText")
            verify(shown !== null)
            verify(Qt.application.version !== "")
            compare(shown.text, Qt.application.version)
        }

        function test_versionOpensTheMakersSite() {
            if (urlFixture.serverOverridden())
                skip("a deployment on a server of its own")
            compare(vGlobal.makerWebSite(), "https://www.tesmochat.com/")
            mouseClick(findChild(popup.contentItem, "versionEntry"))
            compare(urlFixture.opened(), ["https://www.tesmochat.com/"])
            verify(!findChild(popup.contentItem, "siteTip").visible)
        }

        // The entry server is no web site of the maker: nothing opens, the popup says so.
        function test_noSiteIsSaidSo() {
            if (!urlFixture.serverOverridden())
                skip("the built-in deployment")
            compare(vGlobal.makerWebSite(), "")
            mouseClick(findChild(popup.contentItem, "versionEntry"))
            compare(urlFixture.opened(), [])
            var tip = findChild(popup.contentItem, "siteTip")
            verify(tip.visible)
            compare(tip.text, "No web site is set for this server")
        }
    }
}
