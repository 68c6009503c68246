package com.hexbrew;

/**
 * The game as a view of the host app: created with the view's size, the asset folders
 * and the save file, then stepped once per frame (1/60 s), fed with touches, the back key
 * and the app's background and foreground, and asked for each frame's pixels.
 *
 * <p>One game at a time. {@link #step()} and {@link #frame(int[])} belong on the game's
 * thread (every call to the host classes happens inside {@code step}); the input methods
 * may be called from any thread and take effect at the next step.
 */
public final class GameView {
    /** Touch actions of {@link #touch}. */
    public static final int DOWN = 0, MOVE = 1, UP = 2, CANCEL = 3;

    private final int width, height;

    private GameView(int width, int height) {
        this.width = width;
        this.height = height;
    }

    /** Loads the library from a file (an app on a phone uses System.loadLibrary("hexbrew")). */
    public static void load(String libraryPath) {
        System.load(libraryPath);
    }

    /**
     * Starts the game on its title screen. {@code assets}: asset folders separated by ':',
     * searched in order; {@code save}: the saved-state file ("" keeps it in memory);
     * {@code seed}: the random seed, or a negative number for the time.
     *
     * @throws IllegalStateException when the game does not start (the reason is in the log)
     */
    public static GameView create(int width, int height, String assets, String save, long seed) {
        if (!nativeCreate(width, height, assets, save, seed)) {
            throw new IllegalStateException("the game does not start");
        }
        return new GameView(width, height);
    }

    public int width() { return width; }
    public int height() { return height; }

    /** One frame of the game; false while in the background or once the game has ended. */
    public boolean step() { return nativeStep(); }
    /** A touch at (x, y) in view pixels, origin top-left. */
    public void touch(int action, int finger, float x, float y) { nativeTouch(action, finger, x, y); }
    public void back() { nativeBack(); }
    public void background() { nativeBackground(); }
    public void foreground() { nativeForeground(); }
    /** Draws the current screen into {@code argb} (width * height pixels, rows top down). */
    public boolean frame(int[] argb) { return nativeFrame(argb); }
    /**
     * The centre of the front-most element of that name on the screen, in view pixels; null
     * when none. "item_1/buy" names a "buy" inside an "item_1".
     */
    public float[] find(String name) { return nativeFind(name); }
    /** The texts of the labels on the screen, in drawing order. */
    public String[] labels() { return nativeLabels(""); }
    /** The texts of the labels inside the front-most element of that name (as {@link #find}). */
    public String[] labels(String within) { return nativeLabels(within); }
    /** The player quit the game. */
    public boolean ended() { return nativeEnded(); }
    /** Ends the game, saving the progress. */
    public void destroy() { nativeDestroy(); }

    static native boolean nativeCreate(int width, int height, String assets, String save, long seed);
    static native boolean nativeStep();
    static native void nativeTouch(int action, int finger, float x, float y);
    static native void nativeBack();
    static native void nativeBackground();
    static native void nativeForeground();
    static native boolean nativeFrame(int[] argb);
    static native float[] nativeFind(String name);
    static native String[] nativeLabels(String within);
    static native boolean nativeEnded();
    static native void nativeDestroy();
}
