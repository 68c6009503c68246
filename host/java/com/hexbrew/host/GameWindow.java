package com.hexbrew.host;

import com.hexbrew.GameView;

import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.event.KeyAdapter;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import javax.swing.JFrame;
import javax.swing.JPanel;
import javax.swing.SwingUtilities;
import javax.swing.Timer;

/** The game in a Swing window at zoom 0.6: the mouse is the finger, Escape the back key. */
final class GameWindow extends JPanel {
    private static final double ZOOM = 0.6;

    private final GameView view;
    private final StandInHost host;
    private final int[] pixels;
    private BufferedImage image;

    private GameWindow(GameView view, StandInHost host) {
        this.view = view;
        this.host = host;
        this.pixels = new int[view.width() * view.height()];
        setPreferredSize(new Dimension((int) (view.width() * ZOOM), (int) (view.height() * ZOOM)));
        MouseAdapter finger = new MouseAdapter() {
            @Override public void mousePressed(MouseEvent e) { send(GameView.DOWN, e); }
            @Override public void mouseDragged(MouseEvent e) { send(GameView.MOVE, e); }
            @Override public void mouseReleased(MouseEvent e) { send(GameView.UP, e); }
        };
        addMouseListener(finger);
        addMouseMotionListener(finger);
        setFocusable(true);
        addKeyListener(new KeyAdapter() {
            @Override
            public void keyReleased(KeyEvent e) {
                if (e.getKeyCode() == KeyEvent.VK_ESCAPE || e.getKeyCode() == KeyEvent.VK_BACK_SPACE) view.back();
            }
        });
    }

    private void send(int action, MouseEvent e) {
        float sx = (float) view.width() / Math.max(1, getWidth());
        float sy = (float) view.height() / Math.max(1, getHeight());
        view.touch(action, 0, e.getX() * sx, e.getY() * sy);
    }

    private void frame() {
        if (view.ended()) {
            SwingUtilities.getWindowAncestor(this).dispose();
            return;
        }
        if (view.step()) host.tick();
        image = Screen.grab(view, pixels);
        repaint();
    }

    @Override
    protected void paintComponent(Graphics g) {
        super.paintComponent(g);
        if (image != null) g.drawImage(image, 0, 0, getWidth(), getHeight(), null);
    }

    static void show(GameView view, StandInHost host) {
        SwingUtilities.invokeLater(() -> {
            JFrame frame = new JFrame("Hexbrew (Java host)");
            GameWindow panel = new GameWindow(view, host);
            frame.add(panel);
            frame.pack();
            frame.setDefaultCloseOperation(JFrame.DISPOSE_ON_CLOSE);
            Timer timer = new Timer(16, e -> panel.frame());
            frame.addWindowListener(new WindowAdapter() {
                @Override public void windowIconified(WindowEvent e) { view.background(); }
                @Override public void windowDeiconified(WindowEvent e) { view.foreground(); }
                @Override
                public void windowClosed(WindowEvent e) {
                    timer.stop();
                    view.destroy();
                }
            });
            host.start();
            timer.start();
            frame.setVisible(true);
            panel.requestFocusInWindow();
        });
    }
}
