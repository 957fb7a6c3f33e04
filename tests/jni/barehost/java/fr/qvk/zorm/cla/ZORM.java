package fr.qvk.zorm.cla;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * A host that lacks two of the methods the game calls ("flurryLogEvent" and
 * "getBLUDiff"); it records the calls it does receive.
 */
public class ZORM {
    private static final List<String> calls = new ArrayList<>();

    private static synchronized void record(String... parts) {
        calls.add(String.join("|", parts));
    }

    public static synchronized byte[] takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all.getBytes(StandardCharsets.UTF_8);
    }

    public static void loadGame(String path) {
        System.load(path);
    }

    public static native boolean nativeGetAllowAdvert();

    public static native int getPlayerStatus();

    public static void stageStarted(String tag) {
        record("stageStarted", tag);
    }

    public static void askBLUDiff(String tag) {
        record("askBLUDiff", tag);
    }

    public static void xitiLogEvent(String name) {
        record("xitiLogEvent", name);
    }

    public static void openURL(String url) {
        record("openURL", url);
    }
}
