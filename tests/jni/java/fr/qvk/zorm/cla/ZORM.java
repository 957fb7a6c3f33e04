package fr.qvk.zorm.cla;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * Stands in for the app's Java host in the tests: every host method the game
 * calls is here and records its call ("method|argument|argument").
 */
public class ZORM {
    private static final List<String> calls = new ArrayList<>();
    private static int bluDiff = 0;

    private static synchronized void record(String... parts) {
        calls.add(String.join("|", parts));
    }

    /** The calls recorded since the last take, one a line, as UTF-8 bytes; the record is emptied. */
    public static synchronized byte[] takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all.getBytes(StandardCharsets.UTF_8);
    }

    /** Loads the game library the way the app does. */
    public static void loadGame(String path) {
        System.load(path);
    }

    public static void setBLUDiffAnswer(int value) {
        bluDiff = value;
    }

    /** The host asking the game before it shows an advert. */
    public static boolean mayShowAdvert() {
        return nativeGetAllowAdvert();
    }

    public static native boolean nativeGetAllowAdvert();

    public static native int getPlayerStatus();

    // Adaptive difficulty.
    public static void initWithKey(String key, boolean newPlayer) {
        record("initWithKey", key, Boolean.toString(newPlayer));
    }

    public static void stageStarted(String tag) {
        record("stageStarted", tag);
    }

    public static void askBLUDiff(String tag) {
        record("askBLUDiff", tag);
    }

    public static int getBLUDiff() {
        record("getBLUDiff");
        return bluDiff;
    }

    public static void stageEnded(int result, int how, int helped) {
        record("stageEnded", Integer.toString(result), Integer.toString(how), Integer.toString(helped));
    }

    // Analytics.
    public static void flurryLogEvent(String name) {
        record("flurryLogEvent", name);
    }

    public static void xitiLogEvent(String name) {
        record("xitiLogEvent", name);
    }

    public static void callMediaURL(String url) {
        record("callMediaURL", url);
    }

    // Web and mail.
    public static void openURL(String url) {
        if (url.startsWith("throw:")) throw new IllegalStateException("the host failed");
        record("openURL", url);
    }

    public static void openEmail(String to, String subject, String body) {
        record("openEmail", to, subject, body);
    }

    public static void noEmailNSAlert(String title, String text, String ok) {
        record("noEmailNSAlert", title, text, ok);
    }

    public static void end() {
        record("end");
    }
}
