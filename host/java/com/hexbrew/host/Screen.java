package com.hexbrew.host;

import com.hexbrew.GameView;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/** Frames of a GameView as pictures. */
final class Screen {
    private Screen() {}

    /** The current frame (opaque RGB). */
    static BufferedImage grab(GameView view, int[] pixels) {
        if (!view.frame(pixels)) throw new IllegalStateException("no frame");
        BufferedImage image = new BufferedImage(view.width(), view.height(), BufferedImage.TYPE_INT_RGB);
        image.setRGB(0, 0, view.width(), view.height(), pixels, 0, view.width());
        return image;
    }

    static void write(GameView view, String path) throws IOException {
        BufferedImage image = grab(view, new int[view.width() * view.height()]);
        if (!ImageIO.write(image, "png", new File(path))) throw new IOException("no PNG writer");
    }
}
